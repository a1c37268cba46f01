// A small driver for a headless Chromium through the DevTools protocol: serves a folder on 127.0.0.1,
// starts the browser, and talks to its page over a WebSocket of its own (a few lines on node's `net`, so
// any node from Debian 12's 18 on does, with no package from npm).

import { spawn } from "node:child_process";
import { randomBytes } from "node:crypto";
import { createServer } from "node:http";
import { connect } from "node:net";
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join, normalize, sep } from "node:path";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

/// Serves the files of `folder` (nothing above it) on 127.0.0.1 as tools/web/serve.py does: a file's .br or
/// .gz beside it when the browser accepts that encoding. `port` 0 picks a free one. Resolves to
/// { server, port, state }: `state.offline` = true makes the server drop every request (the network gone),
/// and `state.replaced[path]` serves that text in place of the file (a rebuilt page).
export function serveFolder(folder, port = 0) {
  const root = normalize(folder + sep);
  const state = { offline: false, replaced: {}, requests: [] };
  const server = createServer((request, response) => {
    if (state.offline) {
      request.socket.destroy();
      return;
    }
    const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    state.requests.push(path);
    const file = normalize(join(root, path === "/" ? "sidekick.html" : path));
    const headers = { "Content-Type": kTypes[extname(file)] ?? "application/octet-stream", "Cache-Control": "no-store" };
    let body;
    try {
      if (!file.startsWith(root) || !statSync(file).isFile()) throw new Error("not a file");
      const replaced = state.replaced[path.replace(/^\//, "")];
      const accepted = request.headers["accept-encoding"] ?? "";
      const encoded = [["br", ".br"], ["gzip", ".gz"]].find(
          ([name, suffix]) => accepted.includes(name) && existsSync(file + suffix));
      if (replaced !== undefined) {
        body = Buffer.from(replaced);
      } else if (encoded) {
        body = readFileSync(file + encoded[1]);
        headers["Content-Encoding"] = encoded[0];
        headers["Vary"] = "Accept-Encoding";
      } else {
        body = readFileSync(file);
      }
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("not found\n");
      return;
    }
    response.writeHead(200, headers);
    response.end(body);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve({ server, port: server.address().port, state }));
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// A WebSocket client for the browser's DevTools socket on 127.0.0.1: text messages only, each handed to
/// `onMessage(text)`. Resolves once the handshake is done.
export function openSocket(url, onMessage) {
  const { hostname, port, pathname } = new URL(url);
  return new Promise((resolve, reject) => {
    const socket = connect(Number(port), hostname);
    let buffer = Buffer.alloc(0);
    let open = false;
    let parts = [];
    const send = (text) => {
      const payload = Buffer.from(text, "utf8");
      const mask = randomBytes(4);
      let header;
      if (payload.length < 126) header = Buffer.from([0x81, 0x80 | payload.length]);
      else if (payload.length < 65536) {
        header = Buffer.alloc(4);
        header.writeUInt8(0x81, 0);
        header.writeUInt8(0x80 | 126, 1);
        header.writeUInt16BE(payload.length, 2);
      } else {
        header = Buffer.alloc(10);
        header.writeUInt8(0x81, 0);
        header.writeUInt8(0x80 | 127, 1);
        header.writeBigUInt64BE(BigInt(payload.length), 2);
      }
      for (let i = 0; i < payload.length; ++i) payload[i] ^= mask[i % 4];
      socket.write(Buffer.concat([header, mask, payload]));
    };
    const readFrames = () => {
      for (;;) {
        if (buffer.length < 2) return;
        const fin = (buffer[0] & 0x80) !== 0;
        const opcode = buffer[0] & 0x0f;
        let length = buffer[1] & 0x7f;
        let at = 2;
        if (length === 126) {
          if (buffer.length < 4) return;
          length = buffer.readUInt16BE(2);
          at = 4;
        } else if (length === 127) {
          if (buffer.length < 10) return;
          length = Number(buffer.readBigUInt64BE(2));
          at = 10;
        }
        if (buffer.length < at + length) return;
        const payload = buffer.subarray(at, at + length);
        buffer = buffer.subarray(at + length);
        if (opcode === 0x8) {
          socket.end();
          return;
        }
        if (opcode === 0x9) continue;  // a ping from the browser: DevTools needs no answer
        if (opcode === 0x1 || opcode === 0x0) {
          parts.push(Buffer.from(payload));
          if (fin) {
            const text = Buffer.concat(parts).toString("utf8");
            parts = [];
            onMessage(text);
          }
        }
      }
    };
    socket.on("connect", () => {
      const key = randomBytes(16).toString("base64");
      socket.write(`GET ${pathname} HTTP/1.1\r\nHost: ${hostname}:${port}\r\nUpgrade: websocket\r\n` +
                   `Connection: Upgrade\r\nSec-WebSocket-Key: ${key}\r\nSec-WebSocket-Version: 13\r\n\r\n`);
    });
    socket.on("data", (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      if (!open) {
        const end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        const head = buffer.subarray(0, end).toString("latin1");
        buffer = buffer.subarray(end + 4);
        if (!/^HTTP\/1\.1 101/.test(head)) {
          reject(new Error("the DevTools socket refused the connection: " + head.split("\r\n")[0]));
          socket.destroy();
          return;
        }
        open = true;
        resolve({ send, close: () => socket.end() });
      }
      readFrames();
    });
    socket.on("error", (error) => {
      if (!open) reject(error);
    });
  });
}

/// Starts headless Chromium with an empty profile and no network of its own; resolves to
/// { process, devtools (http base), close() }.
export async function startBrowser({ executable = "chromium", width = 844, height = 390 } = {}) {
  const profile = mkdtempSync(join(tmpdir(), "sidekick-browser-"));
  const args = [
    "--headless=new",
    // Software WebGL: the machine has no GPU.
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--disable-quic",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-extensions",
    `--window-size=${width},${height}`,
    `--user-data-dir=${profile}`,
    "--remote-debugging-port=0",
    "about:blank",
  ];
  // Chromium refuses to run as root inside its sandbox.
  if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
  // Its own process group, so its helper processes end with it.
  const browser = spawn(executable, args, { stdio: ["ignore", "ignore", "pipe"], detached: true });
  let log = "";
  const devtools = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("chromium did not open its DevTools port:\n" + log)), 30000);
    browser.stderr.on("data", (chunk) => {
      log += chunk;
      const match = /DevTools listening on ws:\/\/([^/]+)\//.exec(log);
      if (match) {
        clearTimeout(timer);
        resolve("http://" + match[1]);
      }
    });
    browser.once("exit", (code) => {
      clearTimeout(timer);
      reject(new Error(`chromium exited (${code}):\n${log}`));
    });
  });
  const close = async () => {
    const signal = (name) => {
      try {
        process.kill(-browser.pid, name);
      } catch {}
    };
    if (browser.exitCode === null) {
      const exited = new Promise((r) => browser.once("exit", r));
      signal("SIGTERM");
      await Promise.race([exited, sleep(5000)]);
      if (browser.exitCode === null) signal("SIGKILL");
    }
    await sleep(300);
    signal("SIGKILL");  // any helper left behind
    // Its helper processes may still be writing to the profile for a moment.
    try {
      rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    } catch (error) {
      console.warn(`browser: could not remove ${profile}: ${error.message}`);
    }
  };
  return { process: browser, devtools, close, log: () => log };
}

/// A DevTools session with the browser's first page.
export class Page {
  /// The browser's first page, or the page of target `targetId` (a tab opened with Target.createTarget).
  static async open(devtools, targetId = null) {
    const targets = await (await fetch(devtools + "/json/list")).json();
    const page = targets.find((t) => t.type === "page" && (!targetId || t.id === targetId));
    if (!page) throw new Error("the browser has no page");
    const session = new Page();
    session.socket = await openSocket(page.webSocketDebuggerUrl, (text) => session.receive(text));
    return session;
  }

  constructor() {
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.console = [];
  }

  receive(text) {
    const message = JSON.parse(text);
    if (message.id && this.waiting.has(message.id)) {
      const { resolve, reject, method } = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (message.error) reject(new Error(`${method}: ${message.error.message}`));
      else resolve(message.result);
    } else if (message.method) {
      if (message.method === "Runtime.consoleAPICalled")
        this.console.push(message.params.args.map((a) => a.value ?? a.description).join(" "));
      if (message.method === "Runtime.exceptionThrown")
        this.console.push("exception: " + message.params.exceptionDetails.text + " " +
                          (message.params.exceptionDetails.exception?.description ?? ""));
      for (const l of this.listeners) l(message);
    }
  }

  send(method, params = {}) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject, method }));
  }

  waitForEvent(method, timeoutMs = 30000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no ${method} within ${timeoutMs} ms`)), timeoutMs);
      const listener = (message) => {
        if (message.method !== method) return;
        clearTimeout(timer);
        this.listeners = this.listeners.filter((l) => l !== listener);
        resolve(message.params);
      };
      this.listeners.push(listener);
    });
  }

  /// Evaluates `expression` in the page and returns its value (JSON-serialisable results).
  async evaluate(expression) {
    const result = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (result.exceptionDetails)
      throw new Error("in the page: " + (result.exceptionDetails.exception?.description ?? result.exceptionDetails.text));
    return result.result.value;
  }

  /// Polls `expression` until it is truthy; returns its value, or throws `what` after `timeoutMs`.
  async until(expression, timeoutMs, what) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.evaluate(expression);
      if (value) return value;
      if (Date.now() > end) throw new Error(what);
      await sleep(50);
    }
  }

  /// A tap of one finger at CSS pixel (x, y), origin top-left, held for `holdMs`.
  async tap(x, y, holdMs = 60) {
    const point = [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point });
    await sleep(holdMs);
    await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  close() {
    this.socket.close();
  }
}

export { sleep };
