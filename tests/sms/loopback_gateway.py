#!/usr/bin/env python3
# A loopback stand-in for the HTTPS text message API the gateway speaks (form POSTs to /send/ and
# /remain/, JSON answers). Arguments: certificate, private key, the API key it accepts, a log file.
# Prints its port on the first line; every request is appended to the log as one JSON line of its form
# fields (the key itself is never written, only whether it matched). Ends when its input closes.
#   receiver starting with 0100000     -> accepted call, the number refused (success_cnt 0, error_cnt 1)
#   msg "잔액없음"                       -> refused: no balance left
#   /remain/                           -> SMS_CNT 500
import http.server
import json
import ssl
import sys
import threading
import urllib.parse

cert, keyfile, api_key, log_path = sys.argv[1:5]
lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, obj, status=200):
        body = json.dumps(obj, ensure_ascii=False).encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        form = {k: v[0] for k, v in urllib.parse.parse_qs(self.rfile.read(length).decode("utf-8"),
                                                           keep_blank_values=True).items()}
        key_ok = form.pop("key", None) == api_key
        with lock, open(log_path, "a", encoding="utf-8") as log:
            log.write(json.dumps({"path": self.path, "key_ok": key_ok, **form}, ensure_ascii=False) + "\n")
        if not key_ok:
            return self.answer({"result_code": "-101", "message": "인증오류입니다."})
        if self.path == "/remain/":
            return self.answer({"result_code": 1, "message": "", "SMS_CNT": 500, "LMS_CNT": 160, "MMS_CNT": 70})
        if self.path != "/send/":
            return self.answer({"result_code": "-1", "message": "not found"}, 404)
        if form.get("msg") == "잔액없음":
            return self.answer({"result_code": "-302", "message": "잔여 포인트가 부족합니다."})
        bad = form.get("receiver", "").startswith("0100000")
        self.answer({"result_code": "1", "message": "success", "msg_id": "7", "success_cnt": 0 if bad else 1,
                     "error_cnt": 1 if bad else 0, "msg_type": form.get("msg_type", "SMS")})


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, keyfile)
server.socket = context.wrap_socket(server.socket, server_side=True)
server.daemon_threads = True
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
server.shutdown()
