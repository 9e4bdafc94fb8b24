#!/usr/bin/python3
"""Holds every JSON document vantrel-cli wrote against the schema of its command.

    check_json_contract.py SCHEMA_DIR DOCUMENT_DIR
    check_json_contract.py SCHEMA_DIR --write-with PROGRAM

PROGRAM writes the documents first, into a temporary folder that VANTREL_JSON_DOCUMENTS names;
its failure fails the check. A document's file name starts with the schema it follows: scan.unicast.json follows scan.json.
Besides validating each document, it checks that the schemas are strict enough to notice a
changed shape: every field of every document, given a value of another type, makes it invalid,
and so does a field added to any of its objects. Each schema must be followed by at least one
document, so that a command whose documents are no longer written is noticed, and a definition
that two schemas share must be the same in both.
"""

import json
import os
import pathlib
import subprocess
import sys
import tempfile

import jsonschema

UNEXPECTED_FIELD = "unexpected_field"


def load(path):
    with open(path, encoding="utf-8") as file:
        return json.load(file)


def validator_for(schema):
    cls = jsonschema.validators.validator_for(schema)
    cls.check_schema(schema)
    return cls(schema)


def paths(value, here=()):
    """Every place in a document: each object member and each array item, depth first."""
    if isinstance(value, dict):
        for key, member in value.items():
            yield here + (key,)
            yield from paths(member, here + (key,))
    elif isinstance(value, list):
        for index, item in enumerate(value):
            yield here + (index,)
            yield from paths(item, here + (index,))


def objects(value, here=()):
    if isinstance(value, dict):
        yield here
        for key, member in value.items():
            yield from objects(member, here + (key,))
    elif isinstance(value, list):
        for index, item in enumerate(value):
            yield from objects(item, here + (index,))


def changed(document, path, change):
    copy = json.loads(json.dumps(document))
    parent = copy
    for step in path[:-1]:
        parent = parent[step]
    change(parent, path[-1])
    return copy


def of_another_type(value):
    """A value no field that held `value` may hold: an object where it was not one, else an array."""
    return ["unexpected"] if isinstance(value, dict) else {"unexpected": True}


def shape_faults(validator, document):
    """The changes to a valid document that its schema lets pass."""
    faults = []
    for path in paths(document):
        def retype(parent, key):
            parent[key] = of_another_type(parent[key])
        if validator.is_valid(changed(document, path, retype)):
            faults.append(f"{'/'.join(map(str, path))} of another type passes")
    for path in objects(document):
        def add(parent, key):
            parent[key][UNEXPECTED_FIELD] = 1
        if path:
            mutated = changed(document, path, add)
        else:
            mutated = dict(document, **{UNEXPECTED_FIELD: 1})
        if validator.is_valid(mutated):
            faults.append(f"a field added to /{'/'.join(map(str, path))} passes")
    return faults


def shared_definition_faults(schemas):
    seen = {}
    faults = []
    for name, schema in sorted(schemas.items()):
        for definition, body in schema.get("$defs", {}).items():
            if definition in seen and seen[definition][1] != body:
                faults.append(f"$defs/{definition} differs between {seen[definition][0]} and {name}")
            seen.setdefault(definition, (name, body))
    return faults


def check(schema_dir, document_dir):
    schemas = {path.stem: load(path) for path in sorted(schema_dir.glob("*.json"))}
    validators = {name: validator_for(schema) for name, schema in schemas.items()}
    faults = shared_definition_faults(schemas)
    followed = {name: 0 for name in schemas}

    documents = sorted(document_dir.glob("*.json"))
    for path in documents:
        name = path.name.split(".", 1)[0]
        if name not in validators:
            faults.append(f"{path.name}: no schema {name}.json")
            continue
        followed[name] += 1
        document = load(path)
        errors = sorted(validators[name].iter_errors(document), key=lambda error: list(error.path))
        for error in errors:
            faults.append(f"{path.name}: /{'/'.join(map(str, error.path))}: {error.message}")
        if not errors:
            faults.extend(f"{path.name}: {fault}" for fault in shape_faults(validators[name], document))
    faults.extend(f"{name}.json: no document follows it" for name, count in followed.items() if count == 0)

    for fault in faults:
        print(f"check_json_contract: {fault}", file=sys.stderr)
    if faults:
        return 1
    print(f"check_json_contract: {len(documents)} documents follow their schemas in {schema_dir}")
    return 0


def main():
    arguments = sys.argv[1:]
    if len(arguments) == 2:
        return check(pathlib.Path(arguments[0]), pathlib.Path(arguments[1]))
    if len(arguments) == 3 and arguments[1] == "--write-with":
        with tempfile.TemporaryDirectory() as folder:
            written = subprocess.run([arguments[2]], env=dict(os.environ, VANTREL_JSON_DOCUMENTS=folder),
                                     check=False)
            if written.returncode != 0:
                print(f"check_json_contract: {arguments[2]} failed (exit {written.returncode})", file=sys.stderr)
                return 1
            return check(pathlib.Path(arguments[0]), pathlib.Path(folder))
    print("usage: check_json_contract.py SCHEMA_DIR (DOCUMENT_DIR | --write-with PROGRAM)", file=sys.stderr)
    return 2

if __name__ == "__main__":
    sys.exit(main())
