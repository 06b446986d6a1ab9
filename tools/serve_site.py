#!/usr/bin/env python3
"""Serves a folder of static files (the browser edition's site) over HTTP until Ctrl+C.

    tools/serve_site.py FOLDER [--host ADDR] [--port N] [--offline-file PATH]

Only the files of FOLDER are served, read only, with the types a browser needs (the module as
application/wasm, the app's manifest); no folder listings. Port 0 takes a free port. The first
line printed says where it is served; for an address that other machines can reach, the lines
after it name the addresses a tablet on the same network can open, then what the page cannot do
over plain http there and where the edition for offline use is (PATH, by default
FOLDER/ondrevi2.html).
"""
import argparse
import errno
import fcntl
import functools
import http.server
import ipaddress
import os
import socket
import struct
import sys

TYPES = {
    '.html': 'text/html',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.css': 'text/css',
    '.webmanifest': 'application/manifest+json',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def list_directory(self, path):
        self.send_error(404)
        return None

    def log_message(self, format, *args):
        pass


def interface_addresses():
    """The IPv4 addresses of this machine's network interfaces, loopback left out."""
    found = []
    for _, name in socket.if_nameindex():
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
            try:
                request = struct.pack('256s', name.encode()[:15])
                answer = fcntl.ioctl(probe.fileno(), 0x8915, request)  # SIOCGIFADDR
            except OSError:
                continue
        address = socket.inet_ntoa(answer[20:24])
        if not ipaddress.ip_address(address).is_loopback:
            found.append(address)
    return found


def secure_over_http(host):
    """Whether browsers count a page from `host` over plain http as a secure context: only this
    machine's own names and loopback addresses."""
    if host == 'localhost' or host.endswith('.localhost'):
        return True
    try:
        return ipaddress.ip_address(host).is_loopback
    except ValueError:
        return False


def plain_http_note(offline_file):
    """What a page served over plain http to other machines lacks, and what to give tablets."""
    return (
        'At a network address over plain http, browsers give the page no copy for offline use, no\n'
        'install as an app, no MP4 recording and no copy to the clipboard: they allow these only\n'
        'over https, or at 127.0.0.1 or localhost on this machine (docs/web.md says how to serve\n'
        'the site over https). For tablets, the edition for offline use is one file that needs no\n'
        'server; copy it to them, or tap "Download for offline use" on the page:\n'
        f'  {offline_file}')


def url(host, port):
    if ':' in host:
        host = f'[{host}]'
    return f'http://{host}:{port}/'


def main():
    parser = argparse.ArgumentParser(description='Serve the browser edition over HTTP.')
    parser.add_argument('folder')
    parser.add_argument('--host', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=8000)
    parser.add_argument('--offline-file', help='the edition for offline use to point tablets to '
                        '(default: FOLDER/ondrevi2.html)')
    options = parser.parse_args()
    offline_file = options.offline_file or os.path.join(options.folder, 'ondrevi2.html')
    if not 0 <= options.port <= 65535:
        parser.error(f'--port {options.port}: a port is a number from 0 to 65535')

    http.server.ThreadingHTTPServer.address_family = (
        socket.AF_INET6 if ':' in options.host else socket.AF_INET)
    handler = functools.partial(SiteHandler, directory=options.folder)
    try:
        server = http.server.ThreadingHTTPServer((options.host, options.port), handler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            print(f'scripts/web: port {options.port} on {options.host} is in use: choose '
                  'another with --port N (0 takes a free one)', file=sys.stderr)
        else:
            print(f'scripts/web: cannot serve on {options.host} port {options.port}: '
                  f'{error.strerror}', file=sys.stderr)
        return 1
    port = server.server_address[1]
    everywhere = options.host in ('0.0.0.0', '::', '')
    if everywhere:
        print(f'Serving it on port {port} of every network interface (Ctrl+C stops).', flush=True)
        addresses = interface_addresses()
        for address in addresses:
            print(f'  open {url(address, port)} on a tablet or computer on the same network')
        if not addresses:
            print('  (this machine has no network address besides its own loopback)')
        print(f'  and {url("127.0.0.1", port)} on this machine.')
        print('Anyone on that network can open it too, as long as this runs.', flush=True)
    else:
        print(f'Serving it at {url(options.host, port)} (Ctrl+C stops)', flush=True)
    if not secure_over_http(options.host):
        print(plain_http_note(offline_file), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == '__main__':
    sys.exit(main())
