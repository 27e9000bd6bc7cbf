#!/usr/bin/env python3
# A small HTTP server on 127.0.0.1 for the download tests. It serves the files of a folder and a few
# misbehaving paths, and prints its port on the first line of its output.
#   /redirect/N/PATH  answers "302 Found" towards /redirect/N-1/PATH, and /redirect/0/PATH towards /PATH
#   /away/PATH        answers "302 Found" towards ftp://127.0.0.1/PATH (another scheme)
#   /cut/PATH         announces the whole file and closes the connection after half of it
#   /slow/MS/PATH     sends the file in blocks of 16 KB with MS milliseconds after each
#   /hang/PATH        announces the file and sends nothing more until the client gives up
import http.server
import os
import sys
import threading
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_file(self, path, limit=None, delay=0.0, hang=False):
        local = self.translate_path("/" + path)
        if not os.path.isfile(local):
            self.send_error(404)
            return
        with open(local, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if hang:
            while not stopping.is_set():
                time.sleep(0.05)
            return
        if limit is not None:
            data = data[:limit]
        for i in range(0, len(data), 16384):
            try:
                self.wfile.write(data[i:i + 16384])
                self.wfile.flush()
            except OSError:
                return
            if delay:
                time.sleep(delay)
        if limit is not None:
            self.close_connection = True

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        parts = self.path.lstrip("/").split("/")
        if parts[0] == "redirect" and len(parts) > 2:
            n = int(parts[1])
            rest = "/".join(parts[2:])
            self.redirect("/" + rest if n == 0 else "/redirect/%d/%s" % (n - 1, rest))
        elif parts[0] == "away":
            self.redirect("ftp://127.0.0.1/" + "/".join(parts[1:]))
        elif parts[0] == "cut":
            local = self.translate_path("/" + "/".join(parts[1:]))
            size = os.path.getsize(local) if os.path.isfile(local) else 0
            self.send_file("/".join(parts[1:]), limit=size // 2)
        elif parts[0] == "slow" and len(parts) > 2:
            self.send_file("/".join(parts[2:]), delay=int(parts[1]) / 1000.0)
        elif parts[0] == "hang":
            self.send_file("/".join(parts[1:]), hang=True)
        else:
            super().do_GET()


stopping = threading.Event()


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # clients that cancel or give up are part of the tests


def main():
    root = sys.argv[1]
    handler = lambda *a, **k: Handler(*a, directory=root, **k)
    server = Server(("127.0.0.1", 0), handler)
    print(server.server_address[1], flush=True)
    try:
        # Ends when the test closes our input.
        threading.Thread(target=server.serve_forever, daemon=True).start()
        sys.stdin.read()
    finally:
        stopping.set()
        server.shutdown()


main()
