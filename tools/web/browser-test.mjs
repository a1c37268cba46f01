// The browser test of the web build: headless Chromium loads the page from a server on 127.0.0.1 at a
// phone's size (844x390 CSS pixels at 3x, touch on), fingers tap through the DevTools protocol, and the
// page's read-only query (sidekick_query: the harness's WHAT questions) tells what the real game shows.
// The test walks the main menu into a survive fight, kicks until the score and the coins rise, sends the
// page to the background (the fight pauses, the game saves), reloads it, and checks the coins are still
// saved; then it watches the main menu's rewarded advertisement to the end, checks the ten coins it pays
// are pushed to IndexedDB at once, and reloads again to find them there.
//
//   node tools/web/browser-test.mjs BUILD_WEB_DIR [--shots DIR]
//
// Fails (exit 1) when the page shows no game (no frame, a message, a card over the canvas or a blank
// canvas), when a tap does not kick, when the score does not rise, when the coins won are gone after a
// reload, or when the advertisement does not load, pay or stay paid.

import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { Page, serveFolder, sleep, startBrowser } from "./devtools.mjs";

const args = process.argv.slice(2);
const folder = resolve(args[0] ?? "build-web");
const shotsAt = args.indexOf("--shots") >= 0 ? resolve(args[args.indexOf("--shots") + 1]) : null;

const kWidth = 844;
const kHeight = 390;
const kPixelRatio = 3;

const step = (text) => console.log(`browser-test: ${text}`);

async function query(page, what) {
  return page.evaluate(`Module.ccall("sidekick_query", "string", ["string"], [${JSON.stringify(what)}])`);
}

// Where a finger would touch the object of that name (its rectangle's centre, CSS pixels), or null when
// it is not on screen.
async function whereIs(page, name) {
  const where = await query(page, "where " + name);
  if (!/^[0-9.e+-]+ [0-9.e+-]+$/.test(where)) return null;
  const ratio = await page.evaluate(`Module.canvas.width / Module.canvas.getBoundingClientRect().width`);
  return where.split(" ").map((v) => Number(v) / ratio);
}

// Does `act` until `reached()` holds, a few times over: the menus let a touch or a back go while their
// panels still fade (on a busy machine a fade can outlast a first try).
async function retry(what, act, reached) {
  for (let attempt = 0; attempt < 5; ++attempt) {
    await act();
    const end = Date.now() + 2500;
    while (Date.now() < end) {
      if (await reached()) return;
      await sleep(100);
    }
  }
  throw new Error(what);
}

// Taps the control of that name (once it is on screen) until WHAT shows VALUE (or an answer for which
// VALUE, a function, holds).
async function tapInto(page, name, what, value) {
  const reached = typeof value === "function" ? value : (answer) => answer === value;
  await page.until(`Module.ccall("sidekick_query", "string", ["string"], [${JSON.stringify("where " + name)}]) !== "(none)"`,
                   10000, `"${name}" did not appear on screen`);
  await retry(`tapping "${name}" did not lead to ${what} ${value}`, async () => {
    const at = await whereIs(page, name);
    if (!at) return;  // already gone: the last tap is taking effect
    await page.tap(at[0], at[1]);
    step(`tapped ${name}`);
  }, async () => reached(await query(page, what)));
}

// A lost fight started again from its defeat menu: the restart (locked for a moment after the fall), then
// the interstitial advertisement that may come before the new fight, closed.
async function restartLostFight(page) {
  for (let attempt = 0; attempt < 20; ++attempt) {
    const advertised = (await query(page, "active adOverlay")) === "true";
    if (!advertised && (await query(page, "active defeatPanel")) !== "true") return;
    const at = await whereIs(page, advertised ? "AdClose" : "RestartLevel");
    if (at) await page.tap(at[0], at[1]);
    await sleep(1000);
  }
  throw new Error("the lost fight could not be restarted from its defeat menu");
}

// The score shown in the fight ("SCORE: 3\nHIGHSCORE: 7" -> 3).
async function shownScore(page) {
  const match = /SCORE: (\d+)/.exec(await query(page, "text scoreDisplay"));
  return match ? Number(match[1]) : NaN;
}

async function shot(page, name) {
  if (!shotsAt) return;
  mkdirSync(shotsAt, { recursive: true });
  const { data } = await page.send("Page.captureScreenshot", { format: "png" });
  writeFileSync(join(shotsAt, name), Buffer.from(data, "base64"));
  step(`screenshot ${join(shotsAt, name)}`);
}

// How many different colours the canvas shows on a 16x9 grid of its pixels, read right after a frame is
// drawn; -1 when no frame comes.
async function canvasColours(page) {
  return page.evaluate(`new Promise(function (done) {
    var timer = setTimeout(function () { Module.sidekickAfterFrame = null; done(-1); }, 5000);
    Module.sidekickAfterFrame = function () {
      clearTimeout(timer);
      var canvas = Module.canvas;
      var gl = canvas.getContext("webgl2") || canvas.getContext("webgl");
      var flat = gl ? null : canvas.getContext("2d");
      var pixel = new Uint8Array(4);
      var seen = {};
      for (var i = 0; i < 16; ++i) for (var j = 0; j < 9; ++j) {
        var x = Math.floor((i + 0.5) * canvas.width / 16), y = Math.floor((j + 0.5) * canvas.height / 9);
        if (gl) gl.readPixels(x, y, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        else pixel = flat.getImageData(x, y, 1, 1).data;
        seen[Array.prototype.join.call(pixel, ",")] = true;
      }
      done(Object.keys(seen).length);
    };
  })`);
}

// Loads the page and waits for the game's frames; fails when the page shows no game.
async function openGame(page, url) {
  const loaded = page.waitForEvent("Page.loadEventFired", 30000);
  await page.send("Page.navigate", { url });
  await loaded;
  const shownMessage = `(function () {
    var m = document.getElementById("message");
    return m && m.classList.contains("shown") ? m.textContent || "(empty)" : "";
  })()`;
  await page.until(
    `(window.Module && Module.sidekickFrames && Module.sidekickFrames.count >= 10) || ${shownMessage}`,
    30000,
    "the page shows no game: no frame was drawn within 30 s");
  const message = await page.evaluate(shownMessage);
  if (message) throw new Error(`the page shows no game but a message: ${message}`);
  const onTop = await page.evaluate(`(function () {
    var at = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
    return at === Module.canvas ? "" : (at ? at.id || at.tagName : "nothing");
  })()`);
  if (onTop) throw new Error(`the page shows no game: "${onTop}" covers the canvas`);
  const colours = await canvasColours(page);
  if (colours < 4) throw new Error(`the page shows no game: the canvas shows ${colours} colour(s)`);
  const canvas = await page.evaluate(`[Module.canvas.width, Module.canvas.height]`);
  if (canvas[0] !== kWidth * kPixelRatio || canvas[1] !== kHeight * kPixelRatio)
    throw new Error(`the canvas is ${canvas[0]}x${canvas[1]}, not the screen at the device's pixel ratio`);
  return page.evaluate(`Module.sidekickFrames.firstAt`);
}


const kLandscape = { width: kWidth, height: kHeight, deviceScaleFactor: kPixelRatio, mobile: true,
                     screenOrientation: { type: "landscapePrimary", angle: 90 } };

// Turns the emulated phone to "portrait" or back to "landscape".
async function turn(page, orientation) {
  const metrics = orientation === "portrait"
    ? { width: kHeight, height: kWidth, deviceScaleFactor: kPixelRatio, mobile: true,
        screenOrientation: { type: "portraitPrimary", angle: 0 } }
    : kLandscape;
  await page.send("Emulation.setDeviceMetricsOverride", metrics);
  const shown = orientation === "portrait" ? "flex" : "none";
  await page.until(`getComputedStyle(document.getElementById("turn")).display === "${shown}"`, 5000,
                   `the "turn your phone" card did not ${orientation === "portrait" ? "show" : "go"} in ${orientation}`);
}

const kElsewhereShown = `document.getElementById("elsewhere").classList.contains("shown")`;

// Opens a tab at `url` (run `beforePage`, JavaScript, before the page's own), at the phone's size.
async function openTab(browser, first, url, beforePage = null) {
  const { targetId } = await first.send("Target.createTarget", { url: "about:blank" });
  // The first tab, hidden now, has pushed its saves before the new one reads them.
  await first.until(`document.visibilityState === "hidden" && (!window.Module || !Module.sidekickStorage ||
                     !Module.sidekickStorage.running)`, 10000, "the first tab did not go to the background");
  const tab = await Page.open(browser.devtools, targetId);
  tab.targetId = targetId;
  await tab.send("Page.enable");
  await tab.send("Runtime.enable");
  await tab.send("Emulation.setDeviceMetricsOverride", kLandscape);
  await tab.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  if (beforePage) await tab.send("Page.addScriptToEvaluateOnNewDocument", { source: beforePage });
  const loaded = tab.waitForEvent("Page.loadEventFired", 30000);
  await tab.send("Page.navigate", { url });
  await loaded;
  return tab;
}

async function closeTab(first, tab) {
  tab.close();
  await first.send("Target.closeTarget", { targetId: tab.targetId });
}

const framesDrawn = (page, count) =>
  page.until(`window.Module && Module.sidekickFrames && Module.sidekickFrames.count >= ${count}`, 30000,
             "the page drew no game");

// Taps the page's element of that id at its centre.
async function tapElement(page, id) {
  const at = await page.evaluate(`(function () { var r = document.getElementById("${id}").getBoundingClientRect();
                                   return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
  await page.tap(at[0], at[1]);
}

// A push of the saved folder, asked for now; resolves to the storage's figures once it is done.
async function pushNow(page) {
  await page.evaluate(`Module.sidekickSaves.push()`);
  await page.until(`!Module.sidekickStorage.running`, 10000, "a push to IndexedDB did not finish");
  return page.evaluate(`Module.sidekickStorage`);
}

// On a tablet the portrait card names the device, not a phone.
async function checkTablet(page) {
  await page.send("Emulation.setDeviceMetricsOverride",
                  { width: 768, height: 1024, deviceScaleFactor: 2, mobile: true, screenWidth: 768, screenHeight: 1024,
                    screenOrientation: { type: "portraitPrimary", angle: 0 } });
  await page.until(`getComputedStyle(document.getElementById("turn")).display === "flex"`, 5000,
                   "the tablet in portrait shows no card");
  const says = `document.getElementById("turnText").textContent`;
  const text = await page.until(`${says} === "Turn your device sideways to play" && ${says}`, 3000,
                                "the portrait card on a tablet does not say to turn the device")
    .catch(async (error) => { throw new Error(`${error.message}: "${await page.evaluate(says)}"`); });
  await turn(page, "landscape");
  step(`on a tablet the portrait card says "${text}"`);
}

// A notch and a home bar (emulated through the DevTools protocol: env(safe-area-inset-*) takes them): the
// game's screen, and so its corner controls, keep clear of them.
async function checkSafeArea(page) {
  const inset = { top: 0, right: 44, bottom: 21, left: 44 };
  await page.send("Emulation.setSafeAreaInsetsOverride", { insets: inset });
  const safe = { left: inset.left, top: inset.top, right: kWidth - inset.right, bottom: kHeight - inset.bottom };
  try {
    await page.until(`Module.canvas.width === ${(kWidth - inset.left - inset.right) * kPixelRatio} &&
                      Module.canvas.height === ${(kHeight - inset.top - inset.bottom) * kPixelRatio}`,
                     5000, "the game's screen did not follow the safe area");
    await sleep(300);  // a frame at the new size
    await shot(page, "main-menu-notch.png");
    for (const name of ["ShowRewardedAd", "OpenSettings"]) {
      const at = await whereIs(page, name);
      if (!at) throw new Error(`"${name}" is not on screen`);
      const box = await page.evaluate(`(function () { var r = Module.canvas.getBoundingClientRect(); return [r.left, r.top]; })()`);
      const x = box[0] + at[0], y = box[1] + at[1];
      if (!(x > safe.left && x < safe.right && y > safe.top && y < safe.bottom))
        throw new Error(`"${name}" at ${x.toFixed(0)},${y.toFixed(0)} is outside the safe area`);
    }
  } finally {
    await page.send("Emulation.setSafeAreaInsetsOverride", { insets: {} });
  }
  step("with a notch and a home bar, the game's screen and its corner controls keep inside the safe area");
}

// Chromium finds the page installable; with the network gone, a reload starts the game from the service
// worker's cache with its saves; a rebuilt page replaces the cached one at the next start.
async function checkInstallableAndOffline(page, url, state, coins) {
  const { installabilityErrors } = await page.send("Page.getInstallabilityErrors");
  if (installabilityErrors.length)
    throw new Error("the page is not installable: " + JSON.stringify(installabilityErrors));
  const manifest = await page.send("Page.getAppManifest");
  if (!manifest.url || (manifest.errors ?? []).length) throw new Error("the manifest: " + JSON.stringify(manifest.errors));
  step("Chromium finds the page installable (no installability errors)");

  await page.until(`navigator.serviceWorker.controller !== null`, 20000, "no service worker controls the page");
  state.offline = true;
  try {
    await openGame(page, url);
    const offline = Number(await query(page, "store coins"));
    if (offline !== coins) throw new Error(`offline, the store holds ${offline} coins, not ${coins}`);
  } finally {
    state.offline = false;
  }
  step(`with the network gone, a reload started the game from the cache with its ${coins} coins`);

  const build = await page.evaluate(`document.querySelector('meta[name="sidekick-build"]').content`);
  const rebuilt = "rebuilt-for-test";
  for (const file of ["sw.js", "sidekick.html"])
    state.replaced[file] = readFileSync(join(folder, file), "utf8").split(build).join(rebuilt);
  try {
    await openGame(page, url);  // still the cached build; the new one comes in the background
    await page.until(`caches.keys().then(function (k) { return k.indexOf("sidekick-${rebuilt}") >= 0 &&
                                                              k.indexOf("sidekick-${build}") < 0; })`,
                     30000, "the rebuilt page was not taken into the cache");
    await openGame(page, url);
    const now = await page.evaluate(`document.querySelector('meta[name="sidekick-build"]').content`);
    if (now !== rebuilt) throw new Error(`after a rebuild the next start is still build ${now}`);
  } finally {
    state.replaced = {};
  }
  step(`a rebuilt page replaced the cached one (${build} -> ${rebuilt}) at the next start`);
}

// Holds one of the page's IndexedDB transactions open (a chain of reads on its store keeps it alive) until
// kReleaseHeld: `what` "write" holds the next readwrite transaction (a push) once it has made its writes,
// "read" the next readonly one (the saves read as the page starts), "open" the upgrade that opening a store
// no longer there makes (after the page's own upgrade handler has made the files' store). window.sidekickHold tells whether it is held and how it ended ("complete", or the name
// of the error that aborted it).
const holdNext = (what) => `(function () {
  var hold = window.sidekickHold = { what: ${JSON.stringify(what)}, open: false, puts: 0, ended: "", release: false };
  var keepOpen = function (transaction, store) {
    hold.open = true;
    transaction.addEventListener("complete", function () { hold.open = false; hold.ended = "complete"; });
    transaction.addEventListener("abort", function () {
      hold.open = false;
      hold.ended = transaction.error ? transaction.error.name : "abort";
    });
    (function read() {
      if (hold.release) return;
      var request = store.get("sidekick-hold");
      request.onsuccess = read;
      request.onerror = function (event) { event.preventDefault(); };
    })();
  };
  var transact = IDBDatabase.prototype.sidekickTransaction || IDBDatabase.prototype.transaction;
  var open = IDBFactory.prototype.sidekickOpen || IDBFactory.prototype.open;
  IDBDatabase.prototype.sidekickTransaction = transact;
  IDBFactory.prototype.sidekickOpen = open;
  IDBDatabase.prototype.transaction = function (stores, mode) {
    var transaction = transact.apply(this, arguments);
    if (hold.what !== (mode === "readwrite" ? "write" : "read")) return transaction;
    hold.what = "";
    var store = transaction.objectStore(Array.isArray(stores) ? stores[0] : stores);
    var put = store.put;
    store.put = function () { hold.puts++; return put.apply(this, arguments); };
    keepOpen(transaction, store);
    return transaction;
  };
  IDBFactory.prototype.open = function () {
    var request = open.apply(this, arguments);
    if (hold.what !== "open") return request;
    var upgrade = null;
    Object.defineProperty(request, "onupgradeneeded", {
      get: function () { return upgrade; },
      set: function (handler) {
        upgrade = handler;
        request.addEventListener("upgradeneeded", function (event) {
          handler.call(request, event);
          if (hold.what !== "open") return;
          hold.what = "";
          keepOpen(request.transaction, request.transaction.objectStore(request.result.objectStoreNames[0]));
        });
      }
    });
    return request;
  };
})()`;
const kReleaseHeld = `window.sidekickHold.release = true;
  IDBDatabase.prototype.transaction = IDBDatabase.prototype.sidekickTransaction;
  IDBFactory.prototype.open = IDBFactory.prototype.sidekickOpen`;

// Only one tab plays: a second tab says the game is open in another, and takes it over at "play here";
// the first then stops and never pushes its saves again.
async function checkTwoTabs(browser, page, url, coins) {
  const second = await openTab(browser, page, url);
  try {
    await second.until(kElsewhereShown, 20000, "a second tab did not say the game is open in another tab");
    const said = await second.evaluate(`document.getElementById("elsewhereText").textContent`);
    if (said !== "Sidekick is open in another tab") throw new Error(`the second tab says "${said}"`);
    if ((await query(second, "scene")) !== "(no game)") throw new Error("the second tab started a game beside the first");
    step(`a second tab says "${said}"`);
    // The second takes over while the first is in a push (held open here) with another asked for behind
    // it: the push under way ends, and the one behind it is dropped (made after the second tab read the
    // saves, it would make the second tab's saves the older ones, refused from then on).
    await page.evaluate(holdNext("write"));
    await page.evaluate(`Module.sidekickSaves.push(); Module.sidekickSaves.push()`);
    await page.until(`window.sidekickHold.open && window.sidekickHold.puts > 0 && Module.sidekickStorage.again`, 10000,
                     "the first tab's push was not held open with another behind it");
    const held = await page.evaluate(`Module.sidekickStorage`);
    try {
      await tapElement(second, "playHere");
      await page.until(kElsewhereShown, 10000, "the first tab did not stop when the second took over");
      await sleep(1000);  // the second tab's read of the saves waits behind the push under way
      if (await second.evaluate(`!!(window.Module && Module.sidekickFrames && Module.sidekickFrames.count > 0)`))
        throw new Error("the second tab read the saves before the first tab's push under way ended");
    } finally {
      await page.evaluate(kReleaseHeld);
    }
    await page.until(`!Module.sidekickStorage.running`, 10000, "the first tab's push under way did not end");
    const dropped = await page.evaluate(`Module.sidekickStorage`);
    if (dropped.pushes !== held.pushes + 1 || dropped.failures !== held.failures)
      throw new Error(`taken over in a push, the first tab's pushes went ${JSON.stringify(held)} -> ${JSON.stringify(dropped)}`);
    await framesDrawn(second, 10);
    const there = Number(await query(second, "store coins"));
    if (there !== coins) throw new Error(`the tab that took over holds ${there} coins, not ${coins}`);
    const secondSaves = await pushNow(second);
    if (secondSaves.stale || secondSaves.failures > 0)
      throw new Error(`the tab that took over in the first's push cannot save: ${JSON.stringify(secondSaves)}`);
    step("taken over in a push, the first tab finished it and dropped the one asked for behind it; the second saves");
    const before = await page.evaluate(`Module.sidekickStorage`);
    const after = await pushNow(page);
    if (after.pushes !== before.pushes || !(after.refused > before.refused))
      throw new Error("the tab taken over still pushes its saves");
    step("at \"play here\" the second tab plays; the first stopped and pushes no more");
  } finally {
    await closeTab(page, second);
  }
  // The first tab takes the game back (it starts again from the saves).
  await page.until(`document.visibilityState === "visible"`, 5000, "the first tab did not come back");
  const reloaded = page.waitForEvent("Page.loadEventFired", 30000);
  await tapElement(page, "playHere");
  await reloaded;
  await framesDrawn(page, 10);
  if (await page.evaluate(kElsewhereShown)) throw new Error("the first tab did not take the game back");
  step("the first tab took the game back at \"play here\"");
}

// The browser's storage in trouble: without Web Locks two tabs can both run, but the one whose saves are
// older than the stored ones never writes over them; a database closed under the page is opened anew; with
// no IndexedDB (or none that takes writes) the game plays on and tells the player once.
async function checkStorageTrouble(browser, page, url, port, coins) {
  const origin = `http://127.0.0.1:${port}`;
  // The site's data cleared with the page open: the next push opens the store anew and writes the saves.
  await page.send("Storage.clearDataForOrigin", { origin, storageTypes: "indexeddb" });
  const cleared = await pushNow(page);
  if (cleared.failures !== 0) throw new Error(`after the site's data was cleared, ${cleared.failures} push(es) failed`);
  await openGame(page, url);
  const restored = Number(await query(page, "store coins"));
  if (restored !== coins) throw new Error(`after the site's data was cleared and saved again, the store holds ${restored} coins`);
  step(`the site's data cleared under the page: the store was opened anew and kept the ${coins} coins`);

  // The site's data cleared while a push's transaction is open (held open here): while it writes, or
  // while it makes the store anew (opening after the data was cleared). The transaction is aborted under
  // the push, which opens the store anew and writes again; the player is told nothing, and a reload finds
  // the coins.
  for (const what of ["write", "open"]) {
    if (what === "open") {
      // The store gone (deleted here, the page's connection closed for it), so the next push makes it anew.
      await page.evaluate(`indexedDB.databases().then(function (all) {
        return Promise.all(all.map(function (db) { return new Promise(function (done) {
          var request = indexedDB.deleteDatabase(db.name);
          request.onsuccess = request.onerror = done;
        }); }));
      })`);
    }
    await page.evaluate(holdNext(what));
    try {
      const before = await page.evaluate(`Module.sidekickStorage`);
      await page.evaluate(`Module.sidekickSaves.push()`);
      await page.until(`window.sidekickHold.open && (window.sidekickHold.puts > 0 || ${what === "open"})`, 10000,
                       `no push's transaction was held open (${what})`);
      await page.send("Storage.clearDataForOrigin", { origin, storageTypes: "indexeddb" });
      await page.until(`!window.sidekickHold.open`, 10000, `clearing the site's data did not end the held push (${what})`);
      const ended = await page.evaluate(`window.sidekickHold.ended`);
      if (ended === "complete") throw new Error(`clearing the site's data did not abort the held push (${what})`);
      await page.until(`!Module.sidekickStorage.running`, 10000, `the aborted push did not finish (${what})`);
      const after = await page.evaluate(`Module.sidekickStorage`);
      if (after.failures !== before.failures || after.pushes !== before.pushes + 1)
        throw new Error(`a push aborted by clearing the site's data (${what}) went ${JSON.stringify(after)} (before: ${JSON.stringify(before)})`);
      const notice = await page.evaluate(`document.getElementById("notice").classList.contains("shown") &&
                                          document.getElementById("notice").textContent`);
      if (notice) throw new Error(`a push aborted by clearing the site's data (${what}) told the player "${notice}"`);
      step(`the site's data cleared during a push (${what}; aborted with ${ended}): the push was made again`);
    } finally {
      await page.evaluate(kReleaseHeld);
    }
    await openGame(page, url);
    const rewritten = Number(await query(page, "store coins"));
    if (rewritten !== coins) throw new Error(`after the site's data was cleared during a push (${what}), the store holds ${rewritten} coins`);
    step(`after a reload the store holds the ${coins} coins that push wrote`);
  }

  // The site's data cleared as the page starts, while it reads the saves (held open here): the read is
  // made again on the store made anew, and the game plays and saves, telling the player nothing.
  const { identifier } = await page.send("Page.addScriptToEvaluateOnNewDocument", { source: holdNext("read") });
  try {
    const loaded = page.waitForEvent("Page.loadEventFired", 30000);
    await page.send("Page.navigate", { url });
    await loaded;
    await page.until(`window.sidekickHold.open`, 10000, "the page's read of its saves was not held open");
    await page.send("Storage.clearDataForOrigin", { origin, storageTypes: "indexeddb" });
    await page.until(`!window.sidekickHold.open`, 10000, "clearing the site's data did not end the held read");
    const ended = await page.evaluate(`window.sidekickHold.ended`);
    if (ended === "complete") throw new Error("clearing the site's data did not abort the page's read of its saves");
    await framesDrawn(page, 10);
    const started = await page.evaluate(`Module.sidekickStorage`);
    const notice = await page.evaluate(`document.getElementById("notice").classList.contains("shown") &&
                                        document.getElementById("notice").textContent`);
    if (!started.available || notice)
      throw new Error(`the site's data cleared as the page read its saves: ${JSON.stringify(started)}, told "${notice}"`);
    const saved = await pushNow(page);
    if (saved.failures > 0) throw new Error(`the site's data cleared as the page read its saves, its pushes fail`);
    step(`the site's data cleared as the page read its saves (aborted with ${ended}): the read was made again, the game saves`);
  } finally {
    await page.send("Page.removeScriptToEvaluateOnNewDocument", { identifier });
    if (await page.evaluate(`!!window.sidekickHold`)) await page.evaluate(kReleaseHeld);
  }

  // Storage that refuses writes (full: emulated by a refusing IndexedDB, as the browser's quota override
  // lets these few kilobytes through): the player is told, once.
  await page.evaluate(`IDBDatabase.prototype.realTransaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (stores, mode) {
      if (mode === "readwrite") throw new DOMException("the storage is full", "QuotaExceededError");
      return this.realTransaction(stores, mode);
    }`);
  try {
    const full = await pushNow(page);
    if (!(full.failures > 0)) throw new Error("a push into full storage did not fail");
    const notice = await page.evaluate(`document.getElementById("notice").classList.contains("shown") &&
                                        document.getElementById("notice").textContent`);
    if (!notice || !/cannot be saved/.test(notice)) throw new Error("full storage was not told to the player");
    step(`full storage is told to the player: "${notice}"`);
  } finally {
    await page.evaluate(`IDBDatabase.prototype.transaction = IDBDatabase.prototype.realTransaction`);
  }

  // No IndexedDB at all (and no Web Locks): the game plays, and says its progress is kept for this visit.
  const bare = await openTab(browser, page, url, `delete Navigator.prototype.locks;
    Object.defineProperty(window, "indexedDB", { value: undefined, configurable: true });`);
  try {
    await framesDrawn(bare, 10);
    const notice = await bare.evaluate(`document.getElementById("notice").textContent`);
    if (!/kept until you close the page/.test(notice)) throw new Error(`without IndexedDB the page says "${notice}"`);
    step(`without IndexedDB the game plays and says "${notice}"`);
  } finally {
    await closeTab(page, bare);
  }

  // Two tabs without Web Locks: the one whose saves are older is refused and says so.
  const noLocks = `delete Navigator.prototype.locks;`;
  const one = await openTab(browser, page, url, noLocks);
  let two = null;
  try {
    await framesDrawn(one, 10);
    two = await openTab(browser, page, url, noLocks);
    await framesDrawn(two, 10);
    // Both have saved since they started (each start writes), in some order: whichever read the saves
    // before the other wrote is refused from then on, and says so; the other saves on.
    await pushNow(one);
    await pushNow(two);
    const figures = [await pushNow(one), await pushNow(two)];
    const stale = figures.filter((f) => f.stale);
    if (stale.length !== 1 || !(stale[0].refused > 0) || figures.some((f) => f.failures > 0))
      throw new Error(`without Web Locks, two tabs' saves went ${JSON.stringify(figures)}`);
    const older = figures[0].stale ? one : two;
    await older.until(kElsewhereShown, 5000, "the tab with older saves did not say so");
    const said = await older.evaluate(`document.getElementById("elsewhereText").textContent`);
    if (said !== "Sidekick was saved in another tab") throw new Error(`the tab with older saves says "${said}"`);
    step(`without Web Locks, the tab with older saves was refused and says "${said}"`);
  } finally {
    if (two) await closeTab(page, two);
    await closeTab(page, one);
  }
}

async function main() {
  const { server, port, state } = await serveFolder(folder);
  const browser = await startBrowser({ width: kWidth, height: kHeight });
  let page;
  try {
    page = await Page.open(browser.devtools);
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    await page.send("Emulation.setDeviceMetricsOverride",
                    { width: kWidth, height: kHeight, deviceScaleFactor: kPixelRatio, mobile: true,
                      screenOrientation: { type: "landscapePrimary", angle: 90 } });
    await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    // The phone's vibrations, as the page asks for them.
    await page.send("Page.addScriptToEvaluateOnNewDocument", { source: `window.sidekickVibrations = [];
      navigator.vibrate = function (pattern) { window.sidekickVibrations.push(pattern); return true; };` });
    const url = `http://127.0.0.1:${port}/sidekick.html`;

    const firstFrame = await openGame(page, url);
    step(`first frame drawn ${firstFrame.toFixed(0)} ms after the page's start`);

    // The game opens on the main menu; through it into a survive fight, with fingers.
    await page.until(`Module.ccall("sidekick_query", "string", ["string"], ["scene"]) === "MainMenu"`, 10000,
                     "the game did not open on the main menu");
    await sleep(1000);
    await shot(page, "main-menu.png");
    const soundBefore = await page.evaluate(`Module.soundStates()`);
    if (soundBefore.length === 0) throw new Error("the page made no sound output");
    await tapInto(page, "SurviveModeStart", "active choosePlyerMenu", "true");
    // The first tap unlocked the sound and went fullscreen.
    const soundAfter = await page.evaluate(`Module.soundStates()`);
    if (!soundAfter.every((state) => state === "running"))
      throw new Error(`the first tap did not unlock the sound (${soundBefore} -> ${soundAfter})`);
    if (!(await page.evaluate(`!!document.fullscreenElement`))) throw new Error("the first tap did not go fullscreen");
    step(`the first tap unlocked the sound (${soundBefore} -> ${soundAfter}) and went fullscreen`);
    // The browser's back gesture is the game's back: one panel back, to the main menu.
    await retry("the browser's back did not go back to the main panel", () => page.evaluate(`history.back()`),
                async () => (await query(page, "active mainMenu")) === "true");
    step("the browser's back went back a panel");
    await tapInto(page, "SurviveModeStart", "active choosePlyerMenu", "true");
    await tapInto(page, "ChooseLevelMenuStart", "active tutorialMenu", "true");
    await tapInto(page, "PlayGame", "scene", "Level100");
    step("the fight is on");
    // The fight's music plays through the page's OpenAL (a source in the playing state).
    await page.until(`typeof AL !== "undefined" && AL.currentCtx &&
                      Object.values(AL.currentCtx.sources).some(function (s) { return s.state === 0x1012; })`,
                     10000, "no sound is playing in the fight");
    await sleep(1500);
    await shot(page, "fight.png");

    // Turned to portrait, the card covers the fight and the fight pauses; turned back, it resumes at a tap.
    await turn(page, "portrait");
    await page.until(`Module.ccall("sidekick_query", "string", ["string"], ["active pausePanel"]) === "true"`, 5000,
                     "turned to portrait, the fight did not pause");
    const cardText = await page.evaluate(`document.getElementById("turnText").textContent`);
    if (cardText !== "Turn your phone sideways to play") throw new Error(`the portrait card on a phone says "${cardText}"`);
    await turn(page, "landscape");
    await tapInto(page, "ResumeGame", "active pausePanel", "false");
    step("turned to portrait, the fight paused under the card; turned back, it resumed");

    // Kick both ways until the score rises. Blind taps, left and right in turn, sometimes lose the fight
    // before its first round pays (five blows fell the fighter): then the defeat menu's restart, and on.
    const score0 = await shownScore(page);
    const coins0 = Number(await query(page, "text coinsDisplay"));
    if (!Number.isFinite(score0) || !Number.isFinite(coins0))
      throw new Error(`the fight shows no score or coins (score "${score0}", coins "${coins0}")`);
    let score = score0;
    let coins = coins0;
    const kickingSeconds = 150;  // time for a restarted fight or two (blind taps score slowly)
    const end = Date.now() + kickingSeconds * 1000;
    for (let i = 0; coins <= coins0 && Date.now() < end; ++i) {
      if ((await query(page, "active defeatPanel")) === "true") {
        await restartLostFight(page);
        step(`the fight was lost at score ${score}: restarted`);
      }
      await page.tap(i % 2 ? kWidth * 0.8 : kWidth * 0.2, kHeight * 0.6);
      await sleep(120);
      score = await shownScore(page);
      coins = Number(await query(page, "text coinsDisplay"));
    }
    if (!(score > score0)) throw new Error(`the score did not rise in ${kickingSeconds} s of kicks (still ${score})`);
    step(`kicks scored: score ${score0} -> ${score}, coins ${coins0} -> ${coins}`);
    if (!(coins > coins0)) throw new Error(`the coins did not rise with the score (${coins0} -> ${coins})`);
    // A hit taken vibrates the phone (the fighter left alone is hit soon).
    const vibrations = await page.until(`window.sidekickVibrations.length > 0 && window.sidekickVibrations`, 30000,
                                        "no hit taken vibrated the phone");
    step(`a hit taken vibrated the phone (${JSON.stringify(vibrations)} ms)`);

    // The page goes to the background (another tab): the fight pauses, the game saves and pushes to
    // IndexedDB.
    const other = await page.send("Target.createTarget", { url: "about:blank" });
    await page.until(`document.visibilityState === "hidden"`, 5000, "the page did not go to the background");
    await page.until(`Module.sidekickStorage && Module.sidekickStorage.pushes > 0 && !Module.sidekickStorage.running`,
                     10000, "the saved data was not pushed to IndexedDB");
    const saved = Number(await query(page, "store coins"));
    if (saved !== coins) throw new Error(`the store holds ${saved} coins ("${await query(page, "store coins")}"), the fight showed ${coins}`);
    await page.send("Target.closeTarget", { targetId: other.targetId });
    await page.until(`document.visibilityState === "visible"`, 5000, "the page did not come back");
    await sleep(500);
    if ((await query(page, "active pausePanel")) !== "true")
      throw new Error("back on the page, the fight is not paused");
    step("the hidden page paused the fight and pushed the save to IndexedDB");

    // The settings' fullscreen toggle takes the page out of fullscreen and back in, and shows what the
    // page does.
    await tapInto(page, "OpenSettings", "active settingsPanel", "true");
    const fullAtFirst = await page.evaluate(`!!document.fullscreenElement`);
    const label = (on) => (on ? "ON" : "OFF");
    if ((await query(page, "text FullscreenLabel")) !== label(fullAtFirst))
      throw new Error(`the settings show fullscreen ${await query(page, "text FullscreenLabel")}, the page is ${label(fullAtFirst)}`);
    for (const on of [!fullAtFirst, fullAtFirst]) {
      await tapInto(page, "Fullscreen", "text FullscreenLabel", label(on));
      await page.until(`!!document.fullscreenElement === ${on}`, 5000,
                       `the settings' toggle did not take the page ${on ? "into" : "out of"} fullscreen`);
      await sleep(300);
      if ((await query(page, "text FullscreenLabel")) !== label(on))
        throw new Error(`the page is fullscreen ${label(on)}, the settings show ${await query(page, "text FullscreenLabel")}`);
    }
    step(`the settings' fullscreen toggle went ${label(!fullAtFirst)} and ${label(fullAtFirst)} with the page`);
    await tapInto(page, "CloseSettings", "active settingsPanel", "false");

    // A reload: the coins won are still there.
    await openGame(page, url);
    const reloaded = Number(await query(page, "store coins"));
    step(`after a reload the store holds ${reloaded} coins`);
    if (reloaded !== coins) throw new Error(`after a reload the store holds ${reloaded} coins, not ${coins}`);

    // The main menu's rewarded advertisement loads, plays to its end under a finger and pays ten coins,
    // which are pushed to IndexedDB as soon as they are saved (the page stays in front).
    await page.until(`Module.ccall("sidekick_query", "string", ["string"], ["scene"]) === "MainMenu"`, 10000,
                     "the reloaded game did not open on the main menu");
    const pushesBefore = await page.evaluate(`Module.sidekickStorage ? Module.sidekickStorage.pushes : 0`);
    await tapInto(page, "ShowRewardedAd", "active adOverlay", "true");
    // Turned to portrait, the advertisement's countdown holds still under the card.
    await turn(page, "portrait");
    const countdown = await query(page, "text AdCountdown");
    await sleep(2000);
    if ((await query(page, "text AdCountdown")) !== countdown || countdown === "Reward earned!")
      throw new Error(`in portrait the advertisement's countdown ran on ("${countdown}" -> "${await query(page, "text AdCountdown")}")`);
    await turn(page, "landscape");
    step(`turned to portrait, the advertisement's countdown held at "${countdown}"`);
    await page.until(`Module.ccall("sidekick_query", "string", ["string"], ["text AdCountdown"]) === "Reward earned!"`,
                     20000, "the rewarded advertisement did not play to its end");
    // (A closed card is gone from the overlay.)
    await tapInto(page, "AdClose", "active adOverlay", (answer) => answer !== "true");
    const rewarded = Number(await query(page, "store coins"));
    if (rewarded !== coins + 10) throw new Error(`the advertisement paid ${rewarded - coins} coins, not 10`);
    if (Number(await query(page, "text coinsDisplay")) !== rewarded)
      throw new Error(`the main menu shows ${await query(page, "text coinsDisplay")} coins, the store holds ${rewarded}`);
    await page.until(`Module.sidekickStorage && Module.sidekickStorage.pushes > ${pushesBefore} &&
                      !Module.sidekickStorage.running`, 10000,
                     "the paid coins were not pushed to IndexedDB while the page stayed in front");
    step(`the rewarded advertisement paid: ${coins} -> ${rewarded} coins, pushed to IndexedDB`);
    await openGame(page, url);
    const kept = Number(await query(page, "store coins"));
    if (kept !== rewarded) throw new Error(`after a second reload the store holds ${kept} coins, not ${rewarded}`);
    step(`after a second reload the store holds ${kept} coins`);

    await checkTablet(page);
    await checkSafeArea(page);
    await checkInstallableAndOffline(page, url, state, kept);
    await checkTwoTabs(browser, page, url, kept);
    await checkStorageTrouble(browser, page, url, port, kept);
  } catch (error) {
    if (page) console.error(page.console.slice(-20).join("\n"));
    throw error;
  } finally {
    if (page) page.close();
    await browser.close();
    server.close();
  }
}

main().then(() => step("passed"), (error) => {
  console.error(`browser-test: FAILED: ${error.message}`);
  process.exit(1);
});
