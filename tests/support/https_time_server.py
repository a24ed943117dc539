#!/usr/bin/env python3
"""A local HTTPS time service for the web clock's tests.

Makes a test certificate authority and the server certificates with openssl in FOLDER, then
serves on three ports of 127.0.0.1:

  trusted     a certificate for "localhost" signed by the test authority
  wrong_host  a certificate signed by the test authority for another host name
  untrusted   a certificate for "localhost" that signs itself (no known authority)

and prints one JSON line: {"trusted": port, "wrong_host": port, "untrusted": port, "ca": file}.
It serves until its standard input closes. With TIME_SERVER_REQUEST_LOG set, it appends the
path of every request it receives to that file, so a test can tell that none came. Paths:

  /time?datetime=...&currentDateTime=...   a JSON object with the keys given
  /garbage                                 a reply that is not JSON
  /slow?seconds=S                          waits S seconds, then answers like /time
  /close                                   closes the connection without a reply
  /status/N                                answers with HTTP status N
"""

import http.server
import json
import os
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates(folder):
    ca_key, ca_cert = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", ca_cert, "-days", "2",
            "-subj", "/CN=Idle Channel test authority", "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")

    def signed(name, host_names):
        key, csr, cert = (os.path.join(folder, name + ext) for ext in (".key", ".csr", ".pem"))
        extensions = os.path.join(folder, name + ".ext")
        with open(extensions, "w") as out:
            out.write("subjectAltName=" + ",".join(host_names) + "\nbasicConstraints=CA:FALSE\n")
        openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=" + name)
        openssl("x509", "-req", "-in", csr, "-CA", ca_cert, "-CAkey", ca_key, "-CAcreateserial", "-out", cert,
                "-days", "2", "-extfile", extensions)
        return cert, key

    trusted = signed("localhost", ["DNS:localhost", "IP:127.0.0.1"])
    wrong_host = signed("elsewhere", ["DNS:elsewhere.invalid"])
    self_key, self_cert = os.path.join(folder, "self.key"), os.path.join(folder, "self.pem")
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", self_key, "-out", self_cert, "-days", "2",
            "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1")
    return ca_cert, {"trusted": trusted, "wrong_host": wrong_host, "untrusted": (self_cert, self_key)}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body, content_type="application/json"):
        data = body.encode()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        request_log = os.environ.get("TIME_SERVER_REQUEST_LOG")
        if request_log:
            with open(request_log, "a") as out:
                out.write(self.path + "\n")
        url = urllib.parse.urlparse(self.path)
        query = {k: v[0] for k, v in urllib.parse.parse_qs(url.query, keep_blank_values=True).items()}
        if url.path == "/time":
            self.reply(200, json.dumps(query))
        elif url.path == "/garbage":
            self.reply(200, "<html>time is an illusion</html>", "text/html")
        elif url.path == "/slow":
            time.sleep(float(query.pop("seconds", "5")))
            self.reply(200, json.dumps(query))
        elif url.path == "/close":
            self.close_connection = True
            self.connection.close()
        elif url.path.startswith("/status/"):
            self.reply(int(url.path.rsplit("/", 1)[1]), json.dumps(query))
        else:
            self.reply(404, "{}")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # refused handshakes and dropped connections are what some tests are about


def serve(cert_and_key):
    server = Server(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(*cert_and_key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def main():
    folder = sys.argv[1]
    ca, certificates = make_certificates(folder)
    ports = {name: serve(pair) for name, pair in certificates.items()}
    print(json.dumps({**ports, "ca": ca}), flush=True)
    sys.stdin.read()  # until the test closes the pipe


if __name__ == "__main__":
    main()
