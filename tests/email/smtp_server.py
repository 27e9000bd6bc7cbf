#!/usr/bin/python3
"""A loopback SMTP server for the e-mail tests (aiosmtpd).

Keeps each message as N.eml in --maildir and, after every change, writes stats.json there: connections
made, most connections open at once, messages kept. Prints "PORT n" once it listens on 127.0.0.1.
  --refuse ADDR      RCPT TO ADDR is answered 550
  --password PW      AUTH (LOGIN or PLAIN) is required and must give PW
  --drop ADDR        a message to ADDR loses its connection in the middle of DATA
  --delay SECONDS    each message waits this long before it is accepted
  --tls CERT KEY     STARTTLS is offered and required before AUTH
  --discard          messages are counted, not kept (for the speed measurement)
"""
import argparse
import asyncio
import json
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

args = None
stats = {"connections": 0, "open": 0, "max_open": 0, "messages": 0}


def save_stats():
    path = os.path.join(args.maildir, "stats.json")
    with open(path + ".tmp", "w") as f:
        json.dump(stats, f)
    os.replace(path + ".tmp", path)


class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in args.refuse:
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if args.delay:
            await asyncio.sleep(args.delay)
        stats["messages"] += 1
        if not args.discard:
            path = os.path.join(args.maildir, "%d.eml" % stats["messages"])
            with open(path, "wb") as f:
                f.write(envelope.content)
        save_stats()
        return "250 Message accepted"


class CountingSMTP(SMTP):
    def connection_made(self, transport):
        stats["connections"] += 1
        stats["open"] += 1
        stats["max_open"] = max(stats["max_open"], stats["open"])
        save_stats()
        super().connection_made(transport)

    def connection_lost(self, exc):
        stats["open"] -= 1
        save_stats()
        super().connection_lost(exc)

    async def smtp_DATA(self, arg):
        if self.envelope is not None and any(r in args.drop for r in self.envelope.rcpt_tos):
            await self.push("354 End data with <CR><LF>.<CR><LF>")
            await self._reader.readline()
            self.transport.close()
            return
        await super().smtp_DATA(arg)


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.password.decode() == args.password
    return AuthResult(success=ok, handled=False)


class Server(Controller):
    def factory(self):
        kw = {}
        if args.password is not None:
            kw.update(authenticator=authenticator, auth_required=True, auth_require_tls=bool(args.tls))
        if args.tls:
            context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
            context.load_cert_chain(args.tls[0], args.tls[1])
            kw.update(tls_context=context, require_starttls=True)
        return CountingSMTP(self.handler, **kw)


def main():
    global args
    p = argparse.ArgumentParser()
    p.add_argument("--maildir", required=True)
    p.add_argument("--refuse", action="append", default=[])
    p.add_argument("--drop", action="append", default=[])
    p.add_argument("--password")
    p.add_argument("--delay", type=float, default=0)
    p.add_argument("--tls", nargs=2)
    p.add_argument("--discard", action="store_true")
    args = p.parse_args()
    save_stats()
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    server = Server(Handler(), hostname="127.0.0.1", port=port)
    server.start()
    print("PORT %d" % port, flush=True)
    try:
        sys.stdin.read()  # runs until the test closes our input
    finally:
        server.stop()


if __name__ == "__main__":
    main()
