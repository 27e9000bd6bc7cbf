#!/usr/bin/python3
"""Reads a delivered message back with Python's email package and prints what the tests compare, as JSON."""
import email
import email.policy
import hashlib
import json
import sys

with open(sys.argv[1], "rb") as f:
    msg = email.message_from_binary_file(f, policy=email.policy.default)
out = {
    "to": str(msg["To"]),
    "from": str(msg["From"]),
    "subject": str(msg["Subject"]),
    "mailer": str(msg["X-Mailer"]),
    "type": msg.get_content_type(),
    "parts": [],
}
for part in msg.walk():
    if part.is_multipart():
        continue
    entry = {"type": part.get_content_type(), "charset": part.get_content_charset()}
    if part.get_filename() is not None:
        data = part.get_payload(decode=True)
        entry.update(filename=part.get_filename(), sha256=hashlib.sha256(data).hexdigest(), size=len(data))
    else:
        entry["text"] = part.get_content()
    out["parts"].append(entry)
print(json.dumps(out, ensure_ascii=False))
