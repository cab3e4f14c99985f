#!/usr/bin/env python3
"""Serves the game's remote configuration for development over HTTPS on loopback.

It makes its own certificates with openssl into --cert-dir: a test authority (ca.pem, the file
the game is told to trust: --config-ca or GAME_CONFIG_CA) and a server certificate for
localhost and 127.0.0.1 signed by it. The game checks the certificate as always; nothing is
switched off. Paths served:

  /config.json      tools/dev-config/config.json (the document), or the file given by --document,
                    with https://localhost:8443 in it turned into this server's own address
  /banner.png       tools/dev-config/banner.png (the banner's picture)
  /big.json         a document of 10 MB (the game refuses it by size)
  /broken.json      text that is no JSON
  /hang             accepted and never answered (the game gives up at its time limit)

--cert expired serves a certificate that ran out in 2020, --cert stranger one from an authority
the game was not told to trust. The server prints "serving https://127.0.0.1:PORT" once it
listens (--port 0: a free port) and stops after --lifetime seconds (default 600), or on SIGTERM.

  python3 tools/serve_config.py --cert-dir /tmp/arena-certs --port 8443 &
  build/bin/game --config-url https://localhost:8443/config.json --config-ca /tmp/arena-certs/ca.pem
"""
import argparse
import http.server
import os
import signal
import ssl
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEV = os.path.join(HERE, "dev-config")


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_authority(d, name):
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", f"{name}.key", "-out", f"{name}.pem",
            "-days", "2", "-subj", f"/CN=Pocket Arena {name} authority", cwd=d)


def make_server(d, authority, out, expired):
    with open(os.path.join(d, "san.cnf"), "w") as f:
        f.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n")
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", f"{out}.key", "-out", f"{out}.csr",
            "-subj", "/CN=localhost", cwd=d)
    if not expired:
        openssl("x509", "-req", "-in", f"{out}.csr", "-CA", f"{authority}.pem", "-CAkey", f"{authority}.key",
                "-CAcreateserial", "-out", f"{out}.pem", "-days", "2", "-extfile", "san.cnf", cwd=d)
        return
    # openssl x509 cannot date a certificate in the past; openssl ca can.
    db = os.path.join(d, "ca-db")
    os.makedirs(db, exist_ok=True)
    open(os.path.join(db, "index.txt"), "w").close()
    with open(os.path.join(db, "serial"), "w") as f:
        f.write("1000\n")
    with open(os.path.join(d, "ca.cnf"), "w") as f:
        f.write(f"""[ca]
default_ca = test
[test]
dir = {db}
database = $dir/index.txt
serial = $dir/serial
new_certs_dir = $dir
certificate = {os.path.join(d, authority + '.pem')}
private_key = {os.path.join(d, authority + '.key')}
default_md = sha256
policy = anything
copy_extensions = none
x509_extensions = server
[anything]
commonName = supplied
[server]
subjectAltName = DNS:localhost,IP:127.0.0.1
basicConstraints = CA:FALSE
""")
    openssl("ca", "-batch", "-config", "ca.cnf", "-in", f"{out}.csr", "-out", f"{out}.pem",
            "-startdate", "20200101000000Z", "-enddate", "20200102000000Z", "-notext", cwd=d)


def certificates(d, kind):
    os.makedirs(d, exist_ok=True)
    make_authority(d, "ca")  # the one the game is told to trust
    if kind == "stranger":
        make_authority(d, "stranger")
        make_server(d, "stranger", "server", expired=False)
    else:
        make_server(d, "ca", "server", expired=kind == "expired")
    return os.path.join(d, "server.pem"), os.path.join(d, "server.key")


class Handler(http.server.BaseHTTPRequestHandler):
    document = os.path.join(DEV, "config.json")
    hang = threading.Event()

    def log_message(self, fmt, *args):
        sys.stderr.write("serve_config: " + fmt % args + "\n")

    def send(self, body, kind):
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path == "/config.json":
            with open(self.document, "rb") as f:
                # The document's links name this server wherever it listens.
                port = self.server.server_address[1]
                return self.send(f.read().replace(b"https://localhost:8443", f"https://localhost:{port}".encode()),
                                 "application/json")
        if path == "/banner.png":
            with open(os.path.join(DEV, "banner.png"), "rb") as f:
                return self.send(f.read(), "image/png")
        if path == "/big.json":
            return self.send(b'{"Apps": [' + b" " * (10 * 1024 * 1024) + b"]}", "application/json")
        if path == "/broken.json":
            return self.send(b'{"isAdsActive": true, "NewGameBanner": {"Id": ', "application/json")
        if path == "/hang":
            Handler.hang.wait(120)  # until the server stops
            return
        self.send_error(404)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--port", type=int, default=8443)
    ap.add_argument("--cert-dir", required=True, help="where the certificates are made (ca.pem is the one to trust)")
    ap.add_argument("--cert", choices=["good", "expired", "stranger"], default="good")
    ap.add_argument("--document", help="serve this file as /config.json")
    ap.add_argument("--lifetime", type=float, default=600, help="seconds until the server stops by itself")
    a = ap.parse_args()
    if a.document:
        Handler.document = os.path.abspath(a.document)
    cert, key = certificates(os.path.abspath(a.cert_dir), a.cert)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), Handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(f"serving https://127.0.0.1:{server.server_address[1]}", flush=True)
    stop.wait(a.lifetime)
    Handler.hang.set()
    server.shutdown()


if __name__ == "__main__":
    main()
