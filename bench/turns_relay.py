#!/usr/bin/env python3
# A TCP relay between a client and a server on 127.0.0.1 that counts the client's turns:
# each time the client sends after something new came from the server, it had waited for an
# answer, one round trip (the connection's own handshake is one more). Serves one connection,
# then prints the count.
#   turns_relay.py LISTEN_PORT SERVER_PORT
import selectors
import socket
import sys

listen_port, server_port = int(sys.argv[1]), int(sys.argv[2])
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", listen_port))
listener.listen(1)
print("ready", flush=True)
client, _ = listener.accept()
server = socket.create_connection(("127.0.0.1", server_port))
for s in (client, server):
    s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
selector = selectors.DefaultSelector()
selector.register(client, selectors.EVENT_READ, server)
selector.register(server, selectors.EVENT_READ, client)
turns = 0
answered = True  # the first send follows the connection's handshake
open_ends = 2
while open_ends:
    for key, _ in selector.select():
        data = key.fileobj.recv(65536)
        if not data:
            selector.unregister(key.fileobj)
            open_ends -= 1
            try:
                key.data.shutdown(socket.SHUT_WR)
            except OSError:
                pass
            continue
        if key.fileobj is client:
            if answered:
                turns += 1
                answered = False
        else:
            answered = True
        key.data.sendall(data)
print(turns, flush=True)
