#!/usr/bin/env python3
"""Checks that the functions of the start-up list lie together in the executable, as the linker
was asked (cmake/StartupOrder.cmake), and that the list still names most of them.

    check-startup-order.py <executable> <list>
"""
import subprocess
import sys

# Laid out together, the listed functions fill their stretch of the code but for alignment;
# laid out in source order, they are an eighth of the stretch they spread over.
LEAST_FILLED = 0.8
# Below this share of its names found, the list is stale.
LEAST_FOUND = 0.5


def listed(path):
    with open(path, encoding="utf-8") as lines:
        return [line.strip() for line in lines if line.strip() and not line.startswith("#")]


def functions(executable):
    """The functions by address: their size and all their names (a constructor has two)."""
    listing = subprocess.run(["nm", "-S", "--defined-only", executable], check=True,
                             capture_output=True, text=True).stdout
    found = {}
    for fields in (line.split() for line in listing.splitlines()):
        if len(fields) == 4 and fields[2] in "tTwW":
            size, names = found.setdefault(int(fields[0], 16), (int(fields[1], 16), set()))
            names.add(fields[3])
    return found


def main():
    executable, order = sys.argv[1], sys.argv[2]
    names = set(listed(order))
    defined = functions(executable)
    ordered = {address: size for address, (size, aliases) in defined.items() if aliases & names}
    found = len(names & set().union(*(aliases for _, aliases in defined.values())))
    if not ordered or found < LEAST_FOUND * len(names):
        sys.exit(f"{order}: only {found} of its {len(names)} functions are in {executable}; "
                 "run scripts/startup-order.sh")
    start = min(ordered)
    end = max(address + size for address, size in ordered.items())
    filled = sum(ordered.values()) / (end - start)
    print(f"{found} of {len(names)} start-up functions in {executable}: "
          f"{end - start} bytes of code, {filled:.0%} of them theirs")
    if filled < LEAST_FILLED:
        sys.exit("the start-up functions are not laid out together")


if __name__ == "__main__":
    main()
