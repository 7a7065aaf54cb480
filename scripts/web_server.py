#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 with the headers WebAssembly needs.

    web_server.py FOLDER PORT

The .wasm file goes out as application/wasm (the browser compiles it while it downloads
only then); nothing is cached, so a rebuild shows at the next reload. No cross-origin
isolation headers: the build uses no threads, and they would stop ad pictures from
other origins that send CORS headers but no resource policy.
"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".mjs": "text/javascript",
        ".html": "text/html; charset=utf-8",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, fmt, *args):
        if "-q" not in sys.argv:
            super().log_message(fmt, *args)


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: web_server.py FOLDER PORT [-q]")
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(Handler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"serving {folder} on http://127.0.0.1:{port}/", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
