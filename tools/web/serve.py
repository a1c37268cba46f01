#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1 as a phone's browser should get it: each file compressed (its .br or
.gz made by tools/web/build.sh, whichever the browser accepts, with Content-Encoding), revalidated on every
load (the service worker keeps the game for offline starts), with the types a browser needs for the game's
code, the manifest and the service worker.

    tools/web/serve.py BUILD_WEB_DIR [PORT]
"""
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    # Keep-alive: on a phone's slow line each new connection costs a round trip.
    protocol_version = "HTTP/1.1"

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "sidekick.html")
        accepted = self.headers.get("Accept-Encoding", "")
        for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if encoding in accepted and os.path.isfile(path + suffix) and os.path.isfile(path):
                return self.send_file(path + suffix, TYPES.get(os.path.splitext(path)[1]), encoding)
        if os.path.isfile(path):
            return self.send_file(path, TYPES.get(os.path.splitext(path)[1]), None)
        return super().send_head()

    def send_file(self, path, content_type, encoding):
        stat = os.stat(path)
        modified = self.date_time_string(int(stat.st_mtime))
        if self.headers.get("If-Modified-Since") == modified:
            self.send_response(304)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        f = open(path, "rb")
        self.send_response(200)
        self.send_header("Content-Type", content_type or "application/octet-stream")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", modified)
        self.end_headers()
        return f


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: serve.py BUILD_WEB_DIR [PORT]")
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8080
    handler = lambda *args, **kwargs: Handler(*args, directory=folder, **kwargs)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    print(f"serve: {os.path.abspath(folder)} on http://127.0.0.1:{port}/sidekick.html", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
