#!/usr/bin/env bash
# Installs the Debian package for real and takes it out again, in a clean Debian 12 root made
# with debootstrap: apt-get installs the package with its dependencies, the program starts as
# an ordinary user under Xvfb up to its main window and keeps its settings in that user's
# ~/.config/Ravozuv/, ravozuv-cli answers --version when it is packaged, and a purge leaves
# none of the package's files behind. Takes minutes and needs root and Debian's package mirror
# (RAVOZUV_DEBIAN_MIRROR, default http://deb.debian.org/debian); not part of the test suite.
# Usage: scripts/check-package.sh [ravozuv_<version>_<arch>.deb]  (default: scripts/package.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  echo "check-package.sh needs root (debootstrap, chroot)" >&2
  exit 1
fi
. scripts/packages.sh
ensure_packages debootstrap

deb=${1:-}
if [ -z "$deb" ]; then
  scripts/package.sh
  deb=$(ls build-package/ravozuv_*.deb)
fi
deb=$(readlink -f "$deb")
mirror=${RAVOZUV_DEBIAN_MIRROR:-http://deb.debian.org/debian}

root=$(mktemp -d /var/tmp/ravozuv-root.XXXXXX)
chmod 0755 "$root"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for mount in dev/pts dev proc; do
    if mountpoint -q "$root/$mount"; then umount -l "$root/$mount"; fi
  done
  # Never remove across a mount that is still there.
  if ! grep -q " $root/" /proc/mounts; then rm -rf --one-file-system "$root"; fi
  rm -f "$root.files" "$root.debootstrap.log"
}
trap cleanup EXIT
step() { echo "== $*"; }
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# chroot and env replace themselves by the command, so a background call's $! is the command's.
root_env=(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8)
user_env=(env -i PATH=/usr/bin:/bin HOME=/home/tester USER=tester LANG=C.UTF-8 DISPLAY=:7
          XDG_RUNTIME_DIR=/tmp/runtime-tester)
in_root() { chroot "$root" "${root_env[@]}" "$@"; }
as_user() { chroot --userspec=tester:tester "$root" "${user_env[@]}" "$@"; }

step "A clean Debian 12 root in $root"
started=$(date +%s)
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 \
  || { tail -n 30 "$root.debootstrap.log"; fail "debootstrap"; }
rm -f "$root.debootstrap.log"
echo "made in $(($(date +%s) - started)) s"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"

step "apt-get install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/tmp/$(basename "$deb")" \
  | grep -E '^(Setting up ravozuv|[0-9]+ upgraded)' || true
in_root dpkg-query -W -f='${Package} ${Version} ${db:Status-Status}\n' ravozuv
in_root dpkg-query -W -f='${Package} ${db:Status-Status}\n' ca-certificates fonts-wqy-microhei
missing=$(in_root sh -c 'ldd /usr/lib/ravozuv/ravozuv /usr/lib/*/qt6/plugins/platforms/libqxcb.so' \
  | grep 'not found' || true)
[ -z "$missing" ] || fail "libraries missing after the install: $missing"
in_root dpkg -L ravozuv | sort >"$root.files"

step "The program as an ordinary user under Xvfb"
# The display server and the window lister are the check's own, installed after the package so
# they cannot make up for a dependency the package lacks.
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  xvfb xauth x11-utils >/dev/null
in_root useradd --create-home --shell /bin/sh tester
in_root install -d -o tester -g tester -m 0700 /tmp/runtime-tester
chroot "$root" "${root_env[@]}" Xvfb :7 -nolisten tcp -screen 0 1024x768x24 >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  as_user xwininfo -root >/dev/null 2>&1 && break
  sleep 0.2
done
chroot --userspec=tester:tester "$root" "${user_env[@]}" ravozuv >"$root/tmp/ravozuv.log" 2>&1 &
program=$!
pids+=("$program")
window=""
for _ in $(seq 100); do
  window=$(as_user xwininfo -root -tree 2>/dev/null | grep '"FREE Ravozuv"' || true)
  [ -n "$window" ] && [ -f "$root/home/tester/.config/Ravozuv/Ravozuv.ini" ] && break
  kill -0 "$program" 2>/dev/null || break
  sleep 0.2
done
[ -n "$window" ] || { cat "$root/tmp/ravozuv.log"; fail "no main window"; }
echo "main window:$window"
settings="$root/home/tester/.config/Ravozuv/Ravozuv.ini"
[ -f "$settings" ] || fail "no settings file in ~/.config/Ravozuv/"
echo "settings: /home/tester/.config/Ravozuv/Ravozuv.ini, owned by $(in_root stat -c %U /home/tester/.config/Ravozuv/Ravozuv.ini)"
sed 's/^/  /' "$settings"
[ ! -e "$root/usr/lib/ravozuv/Ravozuv.ini" ] || fail "settings written into /usr/lib/ravozuv"
kill "$program"
wait "$program" 2>/dev/null || true

step "The program as root"
# root could write into the program folder; its settings go to its own folder all the same.
in_root install -d -m 0700 /tmp/runtime-root
chroot "$root" "${root_env[@]}" HOME=/root DISPLAY=:7 XDG_RUNTIME_DIR=/tmp/runtime-root ravozuv \
  >"$root/tmp/ravozuv-root.log" 2>&1 &
program=$!
pids+=("$program")
for _ in $(seq 100); do
  [ -f "$root/root/.config/Ravozuv/Ravozuv.ini" ] && break
  sleep 0.2
done
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
[ -f "$root/root/.config/Ravozuv/Ravozuv.ini" ] || { cat "$root/tmp/ravozuv-root.log"; fail "root's settings file is not in /root/.config/Ravozuv/"; }
[ ! -e "$root/usr/lib/ravozuv/Ravozuv.ini" ] || fail "root's settings written into /usr/lib/ravozuv"
echo "root's settings: /root/.config/Ravozuv/Ravozuv.ini; /usr/lib/ravozuv holds none"

if [ -x "$root/usr/bin/ravozuv-cli" ]; then
  step "ravozuv-cli --version"
  version=$(as_user ravozuv-cli --version) || fail "ravozuv-cli --version"
  echo "$version"
else
  step "ravozuv-cli is not in this package"
fi

step "apt-get purge ravozuv"
in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q ravozuv | grep -E '^(Purging|Removing)' || true
status=$(in_root dpkg-query -W -f='${db:Status-Status}' ravozuv 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "ravozuv is still known to dpkg: $status"
left=()
while read -r path; do
  [ -e "$root$path" ] || [ -L "$root$path" ] || continue
  # A folder that another package owns, or that holds other files, stays; nothing else may.
  if [ -d "$root$path" ] && [ ! -L "$root$path" ]; then
    in_root dpkg-query -S "$path" >/dev/null 2>&1 && continue
    [ -n "$(ls -A "$root$path")" ] && continue
  fi
  left+=("$path")
done <"$root.files"
count=$(wc -l <"$root.files")
rm -f "$root.files"
[ ${#left[@]} -eq 0 ] || fail "left behind by the purge: ${left[*]}"
[ ! -e "$root/usr/lib/ravozuv" ] || fail "/usr/lib/ravozuv is left behind"
[ ! -e "$root/usr/share/doc/ravozuv" ] || fail "/usr/share/doc/ravozuv is left behind"
echo "the purge left none of the package's $count paths (folders shared with other packages stay)"
echo "PASS: installed, started, kept its settings in the user's folder and purged cleanly in $(($(date +%s) - started)) s"
