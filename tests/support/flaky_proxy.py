#!/usr/bin/env python3
"""A proxy in front of a CardDAV server on 127.0.0.1 that misbehaves on purpose, for the sync tests.

    flaky_proxy.py LISTEN_PORT UPSTREAM_PORT MODE N

It listens on LISTEN_PORT of 127.0.0.1 (a free one for 0) and prints "port P" when ready. Every request is
forwarded to the server and its answer sent back, except:
    drop-answer N   the N-th request (from 1) is forwarded, and then the connection is closed
                    without its answer: the server did the work, the client never hears of it.
    race-put N      before forwarding the N-th PUT that carries If-Match, the proxy itself changes
                    that card on the server (its NOTE), so the server answers 412 Precondition Failed.
    pass N          nothing odd.
It prints one line per request ("METHOD PATH STATUS") and runs until it is stopped.
"""
import http.client
import socket
import socketserver
import sys
import threading

LISTEN, UPSTREAM, MODE, N = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], int(sys.argv[4])
lock = threading.Lock()
counts = {'requests': 0, 'puts': 0}


def upstream(method, path, headers, body):
    connection = http.client.HTTPConnection('127.0.0.1', UPSTREAM, timeout=30)
    connection.request(method, path, body=body, headers=headers)
    response = connection.getresponse()
    data = response.read()
    connection.close()
    return response, data


def change_note(path, auth):
    response, card = upstream('GET', path, {'Authorization': auth}, None)
    if response.status != 200:
        return
    text = card.decode('utf-8').replace('\r\n', '\n').rstrip('\n').split('\n')
    text = [line for line in text if not line.upper().startswith('NOTE')]
    text.insert(len(text) - 1, 'NOTE:Changed by the other client')
    upstream('PUT', path, {'Authorization': auth, 'If-Match': response.getheader('ETag'),
                           'Content-Type': 'text/vcard; charset=utf-8'}, ('\r\n'.join(text) + '\r\n').encode())


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        while True:
            line = self.rfile.readline()
            if not line:
                return
            method, path, _ = line.decode('latin-1').split(' ', 2)
            headers = {}
            while True:
                h = self.rfile.readline().decode('latin-1')
                if h in ('\r\n', '\n', ''):
                    break
                name, value = h.split(':', 1)
                headers[name.strip()] = value.strip()
            length = int(headers.get('Content-Length', '0'))
            body = self.rfile.read(length) if length else None
            with lock:
                counts['requests'] += 1
                number = counts['requests']
                if method == 'PUT' and 'If-Match' in headers:
                    counts['puts'] += 1
                race = MODE == 'race-put' and method == 'PUT' and 'If-Match' in headers and counts['puts'] == N
            if race:
                change_note(path, headers.get('Authorization', ''))
            forwarded = {k: v for k, v in headers.items() if k.lower() not in ('connection', 'keep-alive')}
            response, data = upstream(method, path, forwarded, body)
            print(method, path, response.status, flush=True)
            if MODE == 'drop-answer' and number == N:
                self.connection.shutdown(socket.SHUT_RDWR)
                return
            out = ['HTTP/1.1 %d %s' % (response.status, response.reason)]
            for name, value in response.getheaders():
                if name.lower() not in ('connection', 'content-length', 'transfer-encoding'):
                    out.append('%s: %s' % (name, value))
            out.append('Content-Length: %d' % len(data))
            out.append('Connection: close')
            self.wfile.write(('\r\n'.join(out) + '\r\n\r\n').encode('latin-1') + data)
            self.wfile.flush()
            return


class Server(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True


def main():
    server = Server(('127.0.0.1', LISTEN), Handler)
    print('port', server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == '__main__':
    main()
