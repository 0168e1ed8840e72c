#!/usr/bin/env python3
"""The executable's functions that ran in a callgrind profile, one mangled name per line in
alphabetical order (which keeps the list's changes small): the list the linker lays out first.

    startup-order.py <callgrind output> <executable>
"""
import re
import subprocess
import sys


def defined_functions(executable):
    """The names of the functions the executable defines."""
    listing = subprocess.run(["nm", "--defined-only", executable], check=True,
                             capture_output=True, text=True).stdout
    return {fields[2] for fields in (line.split() for line in listing.splitlines())
            if len(fields) == 3 and fields[1] in "tTwW"}


def functions_that_ran(profile, executable_name):
    """The functions of the named object that have costs in the profile."""
    objects, functions, ran = {}, {}, []
    current_object = None
    with open(profile, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            named = re.match(r"^(c?)(ob|fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if not named:
                continue
            caller, kind, number, name = named.groups()
            table = objects if kind == "ob" else functions
            if name:
                table[number] = name
            if caller:
                continue
            if kind == "ob":
                current_object = objects.get(number, "")
            elif current_object.endswith("/" + executable_name):
                ran.append(functions.get(number, ""))
    return ran


def main():
    profile, executable = sys.argv[1], sys.argv[2]
    defined = defined_functions(executable)
    print("# The program's functions that run from its start to its first drawn frame, laid out")
    print("# first by the linker (cmake/StartupOrder.cmake). Written by scripts/startup-order.sh.")
    ran = {name.split("'")[0]  # callgrind marks recursion with 'n
           for name in functions_that_ran(profile, executable.rsplit("/", 1)[-1])}
    for name in sorted(ran & defined):
        print(name)


if __name__ == "__main__":
    main()
