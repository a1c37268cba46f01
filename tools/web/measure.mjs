// Measures the web build in headless Chromium: time to the first drawn frame, and the frame rate and worst
// frame gap of a bot fight (60 s), at 844x390 CSS pixels at 3x. Each load is in a browser started for it,
// both straight after its start (the browser's GPU process and sound service still starting: most of a
// cold load here, on software GL) and once a blank page of it has drawn and made a sound output, as in a
// phone's browser that is already open. With
// --ratios 1,3 the fight runs at each pixel ratio in turn, --rounds times over, so the figures of the
// ratios are measured side by side on the same (shared, noisy) machine.
// With --throttle, the loads run on an emulated slow line (1.6 Mbit/s down, 300 ms round trips) and also
// report when the load's progress first moved and how many bytes came over the line.
//   node tools/web/measure.mjs BUILD_WEB_DIR [--runs N] [--seconds S] [--ratios R,R] [--rounds N] [--shots DIR]
//                              [--throttle] [--loads-only]
import { mkdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { Page, serveFolder, sleep, startBrowser } from "./devtools.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => (args.indexOf(name) >= 0 ? args[args.indexOf(name) + 1] : fallback);
const folder = resolve(args[0] ?? "build-web");
const runs = Number(option("--runs", 5));
const seconds = Number(option("--seconds", 60));
const shots = option("--shots", null);
const ratios = option("--ratios", "3").split(",").map(Number);
const rounds = Number(option("--rounds", 1));
const throttle = args.includes("--throttle");
const loadsOnly = args.includes("--loads-only");

// Makes the browser start its drawing and sound machinery (a WebGL context and an AudioContext on its blank
// page) before the game's page loads.
const kBrowserRunning = `(function () {
  var drawn = !!document.createElement("canvas").getContext("webgl");
  new AudioContext().close();
  return drawn;
})()`;

async function withPage(port, path, body, metrics = { width: 844, height: 390, deviceScaleFactor: 3, mobile: true },
                        { running = false } = {}) {
  const browser = await startBrowser({ width: metrics.width, height: metrics.height });
  try {
    const page = await Page.open(browser.devtools);
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    await page.send("Emulation.setDeviceMetricsOverride", metrics);
    await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    if (running) await page.evaluate(kBrowserRunning);
    // Bytes over the line (compressed, headers and all), for the load's transfer size.
    page.transferred = 0;
    page.listeners.push((m) => { if (m.method === "Network.loadingFinished") page.transferred += m.params.encodedDataLength; });
    await page.send("Network.enable");
    if (throttle)
      await page.send("Network.emulateNetworkConditions",
                      { offline: false, latency: 300, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
    const loaded = page.waitForEvent("Page.loadEventFired", 60000);
    await page.send("Page.navigate", { url: `http://127.0.0.1:${port}/${path}` });
    await loaded;
    const result = await body(page);
    page.close();
    return result;
  } finally {
    await browser.close();
  }
}

async function shot(page, name) {
  if (!shots) return;
  mkdirSync(shots, { recursive: true });
  const { data } = await page.send("Page.captureScreenshot", { format: "png" });
  writeFileSync(join(shots, name), Buffer.from(data, "base64"));
  console.log(`screenshot ${join(shots, name)}`);
}

const stats = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return `min ${sorted[0].toFixed(0)} / median ${sorted[Math.floor(sorted.length / 2)].toFixed(0)} / max ${sorted[sorted.length - 1].toFixed(0)}`;
};

const { server, port } = await serveFolder(folder);
try {
  // The two kinds of load take turns, so both see the same (shared, noisy) machine.
  const firstFrames = { false: [], true: [] };
  const runtimeReady = { false: [], true: [] };
  const progressAt = [];
  const transferred = [];
  for (let i = 0; i < runs; ++i) for (const running of [false, true]) {
    firstFrames[running].push(await withPage(port, "sidekick.html", async (page) => {
      // When the load's progress first shows bytes come (the page's clock), polled until the first frame.
      let moved = null;
      const at = await page.until(`(function () {
        var shown = document.getElementById("loadingText");
        if (!window.sidekickProgressAt && shown && /^[0-9.]+ of/.test(shown.textContent) && !/^0\.0 of/.test(shown.textContent))
          window.sidekickProgressAt = performance.now();
        return window.Module && Module.sidekickFrames && Module.sidekickFrames.firstAt;
      })()`, 60000, "no frame");
      moved = await page.evaluate(`window.sidekickProgressAt || null`);
      if (moved !== null) progressAt.push(moved);
      await sleep(500);
      transferred.push(page.transferred);
      runtimeReady[running].push(await page.evaluate(`Module.runtimeReadyAt`));
      if (i === 0 && !running) {
        await sleep(1500);
        await shot(page, "main-menu-844x390@3x.png");
      }
      return at;
    }, undefined, { running }));
  }
  for (const running of [false, true])
    console.log(`first drawn frame after the page's start (ms, ${runs} loads, ` +
                `${running ? "the browser already drawing" : "a browser just started"}${throttle ? ", on the slow line" : ""}): ${stats(firstFrames[running])}; ` +
                `the game's code ready to run (downloaded, compiled, font loaded): ${stats(runtimeReady[running])}`);
  console.log(`bytes over the line for a load: ${stats(transferred)}`);
  if (progressAt.length) console.log(`the load's progress first moved (ms after the page's start): ${stats(progressAt)}`);
  else console.log("the load showed no progress before its first frame");
  if (loadsOnly) process.exit(0);

  await withPage(port, "sidekick.html", async (page) => {
    // In portrait the game holds still under the "turn your phone" card (it draws no frame).
    await page.until(`window.Module && Module.runtimeReadyAt && getComputedStyle(document.getElementById("turn")).display === "flex"`,
                     30000, "no portrait card");
    await sleep(1000);
    await shot(page, "portrait-390x844@3x.png");
  }, { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });

  for (let round = 0; round < rounds; ++round) for (const ratio of ratios) await withPage(port, "sidekick.html?bot&scene=Level100", async (page) => {
    await page.until(`window.Module && Module.sidekickFrames && Module.sidekickFrames.count > 30`, 30000, "no frame");
    await page.evaluate(`(function () { var s = Module.sidekickFrames; s.since = performance.now(); s.sinceCount = 0; s.maxGap = 0; s.workTotal = 0; s.workMax = 0; })()`);
    const gaps = [];
    // Every frame's gap, from the page's own animation frames.
    await page.evaluate(`(function () {
      window.gaps = []; var last = 0; var seen = Module.sidekickFrames.count;
      (function tick(t) { var c = Module.sidekickFrames.count; if (c !== seen) { if (last) window.gaps.push(t - last); last = t; seen = c; } requestAnimationFrame(tick); })(performance.now());
    })()`);
    await sleep((seconds / 2) * 1000);
    if (round === 0) await shot(page, `fight-bot-844x390@${ratio}x.png`);
    await sleep((seconds / 2) * 1000);
    const r = await page.evaluate(`(function () { var s = Module.sidekickFrames; var g = window.gaps.slice().sort(function(a,b){return a-b;});
      return { work: s.workTotal / s.sinceCount, workMax: s.workMax, frames: s.sinceCount, seconds: (performance.now() - s.since) / 1000, maxGap: s.maxGap,
               p50: g[Math.floor(g.length*0.5)], p99: g[Math.floor(g.length*0.99)], over20: g.filter(function(x){return x > 20;}).length,
               score: Module.ccall("sidekick_query", "string", ["string"], ["text scoreDisplay"]),
               scene: Module.ccall("sidekick_query", "string", ["string"], ["scene"]) }; })()`);
    console.log(`bot fight at ${ratio}x: ${r.frames} frames in ${r.seconds.toFixed(1)} s = ${(r.frames / r.seconds).toFixed(1)} fps; ` +
                `worst frame gap ${r.maxGap.toFixed(1)} ms; median gap ${r.p50?.toFixed(1)} ms, 99th percentile ${r.p99?.toFixed(1)} ms; ` +
                `${r.over20} gaps over 20 ms; the game's own work ${r.work.toFixed(1)} ms a frame on average, ${r.workMax.toFixed(1)} ms at most; ${JSON.stringify(r.score)} in ${r.scene}`);
  }, { width: 844, height: 390, deviceScaleFactor: ratio, mobile: true });
} finally {
  server.close();
}
