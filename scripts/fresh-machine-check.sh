#!/usr/bin/env bash
# Tries the README's two commands as a newcomer would: on a fresh, minimal
# Debian 12 (bookworm) system, as root, with nothing installed beforehand.
# Builds that system with debootstrap in a temporary folder (from the package
# mirror this machine's apt uses), puts a clean clone of the repository's
# current commit into it (uncommitted changes are left out), and runs
# ./scripts/run.sh and then ./scripts/test.sh there in a chroot. Prints for
# each command whether it passed and how long it took. Not part of CI: it
# takes 15 to 30 minutes on two cores, most of it building.
#
# Usage: fresh-machine-check.sh [--keep] [--dir DIR] [--mirror URL]
#                               [--limit MINUTES]
#   --keep         keep the Debian root (DIR/root) for a later run; a run on
#                  a kept root reuses it and only replaces the clone
#   --dir DIR      the temporary folder (default: a new one in /var/tmp;
#                  not under /tmp, which the chroot shares with the machine)
#   --mirror URL   the Debian mirror (default: the one apt uses here)
#   --limit MIN    time limit of each command (default 120 minutes)
# Must run as root (debootstrap, chroot, mount). Exit status 0 when both
# commands passed.
set -euo pipefail
# All of it in one block, read whole before it starts: a checkout or pull
# while the check runs must not change the script under bash's feet.
{
keep=""
dir=""
mirror=""
limit=120
while [ $# -gt 0 ]; do
  case $1 in
    --keep) keep=1; shift ;;
    --dir) dir=$2; shift 2 ;;
    --mirror) mirror=$2; shift 2 ;;
    --limit) limit=$2; shift 2 ;;
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done

say() { printf '== %s\n' "$*"; }
die() { printf 'fresh-machine-check: %s\n' "$*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || die "must run as root (debootstrap, chroot and mount need it)"
repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel) || die "not inside the repository"
commit=$(git -C "$repo" rev-parse HEAD)

# The mirror that serves bookworm to this machine's apt, and the one that
# serves bookworm-security, from one-line (*.list) and deb822 (*.sources)
# entries alike. Prints "SUITE URI" pairs.
apt_suites() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1 == "deb" { i = 2; if ($2 ~ /^\[/) while ($i !~ /\]$/) i++; if ($2 ~ /^\[/) i++; print $(i + 1), $i }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush() { if (types ~ /(^| )deb( |$)/ && enabled != "no") { n = split(suites, s, " "); split(uris, u, " "); for (k = 1; k <= n; k++) print s[k], u[1] } types = uris = suites = ""; enabled = "" }
      /^[ \t]*$/ { flush(); next }
      /^#/ { next }
      tolower($1) == "types:" { $1 = ""; types = $0 }
      tolower($1) == "uris:" { $1 = ""; uris = $0 }
      tolower($1) == "suites:" { $1 = ""; suites = $0 }
      tolower($1) == "enabled:" { enabled = tolower($2) }
      END { flush() }' "$f"
  done
}
suites=$(apt_suites | sed 's/  */ /g; s/^ //')
if [ -z "$mirror" ]; then
  mirror=$(awk '$1 == "bookworm" { print $2; exit }' <<<"$suites")
  [ -n "$mirror" ] || die "apt here has no source for bookworm: name one with --mirror"
fi
security=$(awk '$1 == "bookworm-security" { print $2; exit }' <<<"$suites")

# Only what this script made is removed at the end: a folder given with
# --dir stays, with whatever else it holds.
made_dir=""
if [ -z "$dir" ]; then
  dir=$(mktemp -d /var/tmp/fresh-machine-check.XXXXXX)
  made_dir=1
else
  [ -d "$dir" ] || made_dir=1
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd -P)
fi
case $dir/ in /tmp/*) die "--dir must not be under /tmp: the chroot's /tmp is the machine's /tmp" ;; esac
root=$dir/root
mounted=()

# Everything this script mounted, in reverse order; processes still running
# in the root (a wineserver, an Xvfb of an interrupted command) are ended
# first, or the mounts stay busy. The root is removed only when nothing is
# mounted under it any more: /dev is the machine's own.
cleanup() {
  local status=$? i pid left
  trap - EXIT INT TERM
  # Rounds, as a process not yet ended (make) can start another meanwhile.
  for ((i = 0; i < 50; i++)); do
    left=""
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
      [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && left="$left $pid"
    done
    [ -n "$left" ] || break
    kill -9 $left 2>/dev/null || true
    sleep 0.2
  done
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null ||
      echo "fresh-machine-check: could not unmount ${mounted[i]}" >&2
  done
  if [ -z "$keep" ]; then
    if [ -d "$root" ] && awk -v r="$root/" 'index($2 "/", r) == 1 { found = 1 } END { exit !found }' /proc/mounts; then
      echo "fresh-machine-check: something is still mounted under $root; left in place" >&2
    else
      rm -rf --one-file-system "$root" "$dir/debootstrap.log"
      [ -z "$made_dir" ] || rmdir "$dir" 2>/dev/null || true
    fi
  else
    echo "kept: $root (run again with --keep --dir $dir)"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if [ ! -x "$root/bin/bash" ]; then
  if ! command -v debootstrap >/dev/null; then
    say "installing debootstrap"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
  fi
  args=(--variant=minbase)
  [ -f /usr/share/keyrings/debian-archive-keyring.gpg ] &&
    args+=(--keyring=/usr/share/keyrings/debian-archive-keyring.gpg)
  # apt verifies an https mirror with the certificates of ca-certificates.
  case $mirror in https:*) args+=(--include=ca-certificates) ;; esac
  say "debootstrap: minimal Debian 12 from $mirror into $root"
  rm -rf --one-file-system "$root"
  started=$(date +%s)
  debootstrap "${args[@]}" bookworm "$root" "$mirror" >"$dir/debootstrap.log" 2>&1 || {
    tail -n 30 "$dir/debootstrap.log"
    die "debootstrap failed (log: $dir/debootstrap.log)"
  }
  say "debootstrap took $(($(date +%s) - started)) s"
fi

# A fresh machine's apt knows the release, its updates and its security
# fixes.
{
  echo "deb $mirror bookworm main"
  echo "deb $mirror bookworm-updates main"
  [ -n "$security" ] && echo "deb $security bookworm-security main"
} >"$root/etc/apt/sources.list"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"

mount_into() {
  local target=$root$1
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}
mount_into /proc -t proc proc
mount_into /sys -t sysfs sysfs
mount_into /dev --bind /dev
mount_into /dev/pts --bind /dev/pts
mount_into /dev/shm --bind /dev/shm
# The machine's /tmp: an X server started in the root must see the displays
# already taken here, as they share one network namespace.
mount_into /tmp --bind /tmp

say "a clean clone of $commit in /root/suite"
rm -rf "$root/root/suite"
git clone --quiet --no-checkout "$repo" "$root/root/suite"
git -C "$root/root/suite" checkout --quiet --detach "$commit"

in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    timeout --kill-after=60 "$((limit * 60))" bash -c "cd /root/suite && $1"
}

results=()
overall=0
for command in ./scripts/run.sh ./scripts/test.sh; do
  say "$command in the fresh root"
  started=$(date +%s)
  # In the background, so that a TERM or INT ends this script at once (a
  # trap waits for a foreground command) and the cleanup ends the command.
  in_root "$command" </dev/null &
  if wait $!; then
    verdict=passed
  else
    status=$?
    verdict="FAILED (exit status $status)"
    [ "$status" -eq 124 ] && verdict="FAILED (over the limit of $limit min)"
    overall=1
  fi
  took=$(($(date +%s) - started))
  results+=("$(printf '%-18s %s in %d min %02d s' "$command" "$verdict" $((took / 60)) $((took % 60)))")
done

say "fresh Debian 12 root, commit $commit"
printf '%s\n' "${results[@]}"
exit "$overall"
}
