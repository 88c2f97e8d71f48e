#!/usr/bin/python3
"""The independent vCard reader and writer of the vCard tests (python3-vobject).

  vcard_peer.py write FILE          writes the test cards with vobject
  vcard_peer.py compare FILE OTHER  reads both with vobject; exits 1 and prints the
                                    differences when their cards do not hold the same fields
"""
import sys

import vobject

PEOPLE = [
    dict(family="Müller", given="René", org="Café; Bar, Grill", title="Owner",
         street="Hauptstr. 1\nHinterhaus", city="Berlin", region="BE", code="10115",
         country="Germany", work="+49 30 1234", home="+49 171 5555", fax="+49 30 1299",
         email="rene@example.de", note="Zeile eins\nZeile zwei, mit Komma; und Semikolon \\ Ende",
         categories=["Friends", "Work"]),
    dict(family="Lee", given="Ann", org="", title="", street="", city="Oslo", region="",
         code="", country="Norway", work="", home="555-0100", fax="", email="",
         note="", categories=["Work"]),
    dict(family="", given="", org="Acme Corporation", title="", street="1 Road", city="",
         region="", code="", country="", work="555-0001", home="", fax="", email="",
         note="A" * 200, categories=["Friends"]),
]


def write(path):
    with open(path, "w", encoding="utf-8", newline="") as out:
        for p in PEOPLE:
            card = vobject.vCard()
            card.add("n").value = vobject.vcard.Name(family=p["family"], given=p["given"])
            full = (p["given"] + " " + p["family"]).strip() or p["org"]
            card.add("fn").value = full
            if p["org"]:
                card.add("org").value = [p["org"]]
            if p["title"]:
                card.add("title").value = p["title"]
            if p["street"] or p["city"] or p["country"]:
                adr = card.add("adr")
                adr.value = vobject.vcard.Address(street=p["street"], city=p["city"], region=p["region"],
                                                  code=p["code"], country=p["country"])
                adr.type_param = "WORK"
            for key, types in (("work", ["WORK", "VOICE"]), ("home", ["HOME", "VOICE"]), ("fax", ["WORK", "FAX"])):
                if p[key]:
                    tel = card.add("tel")
                    tel.value = p[key]
                    tel.type_param = types
            if p["email"]:
                card.add("email").value = p["email"]
            if p["note"]:
                card.add("note").value = p["note"]
            if p["categories"]:
                card.add("categories").value = p["categories"]
            out.write(card.serialize())


def fields(card):
    def one(name):
        items = card.contents.get(name, [])
        return items[0].value if items else None

    def text(value):
        return (value or "").replace("\r\n", "\n")

    n = one("n")
    adr = one("adr")
    phones = []
    for tel in card.contents.get("tel", []):
        types = [t.upper() for t in tel.params.get("TYPE", [])]
        phones.append((tel.value, "FAX" in types))
    org = one("org")
    return {
        "fn": text(one("fn")),
        "family": text(n.family if n else ""),
        "given": text(n.given if n else ""),
        "org": text(org[0] if org else ""),
        "title": text(one("title")),
        "street": text(adr.street if adr else ""),
        "city": text(adr.city if adr else ""),
        "region": text(adr.region if adr else ""),
        "code": text(adr.code if adr else ""),
        "country": text(adr.country if adr else ""),
        "phones": sorted(phones),
        "email": text(one("email")),
        "note": text(one("note")),
        "categories": sorted(one("categories") or []),
    }


def read(path):
    with open(path, encoding="utf-8", newline="") as f:
        return [fields(c) for c in vobject.readComponents(f.read())]


def compare(path, other):
    a, b = read(path), read(other)
    problems = []
    if len(a) != len(b):
        problems.append(f"{len(a)} cards against {len(b)}")
    for i, (x, y) in enumerate(zip(a, b)):
        for key in x:
            if x[key] != y[key]:
                problems.append(f"card {i + 1} {key}: {x[key]!r} against {y[key]!r}")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2])
        sys.exit(0)
    sys.exit(compare(sys.argv[2], sys.argv[3]))
