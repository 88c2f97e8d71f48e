#!/usr/bin/env python3
"""A second CardDAV client for the sync tests, independent of ours: python3-requests.

    carddav_peer.py USER PASSWORD mkbook URL        make an address book
    carddav_peer.py USER PASSWORD list URL          "PATH ETAG" per card of the book
    carddav_peer.py USER PASSWORD get URL           the card
    carddav_peer.py USER PASSWORD find URL TEXT     the URL of the first card of the book holding TEXT
    carddav_peer.py USER PASSWORD put URL FILE      a card, new (If-None-Match: *)
    carddav_peer.py USER PASSWORD edit URL NAME VALUE
                    the card with its first NAME property set to VALUE (added when missing),
                    written back under If-Match
    carddav_peer.py USER PASSWORD delete URL

The exit status is 0 when the server did it, 1 otherwise (its status is printed).
"""
import sys
import xml.etree.ElementTree as ET

import requests

MKCOL = ('<?xml version="1.0"?><D:mkcol xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav">'
         '<D:set><D:prop><D:resourcetype><D:collection/><C:addressbook/></D:resourcetype>'
         '<D:displayname>Test book</D:displayname></D:prop></D:set></D:mkcol>')
PROPFIND = '<?xml version="1.0"?><D:propfind xmlns:D="DAV:"><D:prop><D:getetag/><D:resourcetype/></D:prop></D:propfind>'


def with_property(card, name, value):
    lines = card.replace('\r\n', '\n').split('\n')
    unfolded = []
    for line in lines:
        if line.startswith((' ', '\t')) and unfolded:
            unfolded[-1] += line[1:]
        elif line:
            unfolded.append(line)
    new_line = name + ':' + value
    for i, line in enumerate(unfolded):
        if line.split(':', 1)[0].split(';', 1)[0].upper() == name.upper():
            unfolded[i] = new_line
            break
    else:
        unfolded.insert(len(unfolded) - 1, new_line)
    return '\r\n'.join(unfolded) + '\r\n'


def main():
    user, password, command, url = sys.argv[1:5]
    session = requests.Session()
    session.auth = (user, password)
    timeout = 30
    if command == 'mkbook':
        r = session.request('MKCOL', url, data=MKCOL, headers={'Content-Type': 'application/xml'}, timeout=timeout)
        ok = r.status_code == 201
    elif command == 'list':
        r = session.request('PROPFIND', url, data=PROPFIND, headers={'Depth': '1'}, timeout=timeout)
        ok = r.status_code == 207
        if ok:
            ns = {'D': 'DAV:'}
            for response in ET.fromstring(r.content).findall('D:response', ns):
                if response.find('.//D:resourcetype/D:collection', ns) is not None:
                    continue
                etag = response.find('.//D:getetag', ns)
                print(response.find('D:href', ns).text, etag.text if etag is not None else '')
    elif command == 'find':
        r = session.request('PROPFIND', url, data=PROPFIND, headers={'Depth': '1'}, timeout=timeout)
        ok = False
        ns = {'D': 'DAV:'}
        for response in ET.fromstring(r.content).findall('D:response', ns) if r.status_code == 207 else []:
            if response.find('.//D:resourcetype/D:collection', ns) is not None:
                continue
            card_url = requests.compat.urljoin(url, response.find('D:href', ns).text)
            if sys.argv[5] in session.get(card_url, timeout=timeout).content.decode('utf-8'):
                print(card_url)
                ok = True
                break
    elif command == 'get':
        r = session.get(url, timeout=timeout)
        ok = r.status_code == 200
        if ok:
            sys.stdout.write(r.content.decode('utf-8'))
    elif command == 'put':
        with open(sys.argv[5], 'rb') as f:
            body = f.read()
        r = session.put(url, data=body, headers={'Content-Type': 'text/vcard; charset=utf-8', 'If-None-Match': '*'},
                        timeout=timeout)
        ok = r.status_code in (201, 204)
    elif command == 'edit':
        got = session.get(url, timeout=timeout)
        if got.status_code != 200:
            print(got.status_code)
            return 1
        card = with_property(got.content.decode('utf-8'), sys.argv[5], sys.argv[6])
        r = session.put(url, data=card.encode('utf-8'),
                        headers={'Content-Type': 'text/vcard; charset=utf-8', 'If-Match': got.headers['ETag']},
                        timeout=timeout)
        ok = r.status_code in (200, 201, 204)
    elif command == 'delete':
        r = session.delete(url, timeout=timeout)
        ok = r.status_code in (200, 204)
    else:
        print('unknown command', command)
        return 2
    if not ok:
        print(r.status_code)
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
