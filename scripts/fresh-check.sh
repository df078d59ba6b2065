#!/usr/bin/env bash
# Proves that ./test.sh works on a fresh Debian machine: builds a minimal root
# with mmdebstrap from this machine's own apt sources, puts a clean clone of
# HEAD into it, runs ./test.sh there as root, and reports pass or fail and the
# time taken. The root is unmounted and removed whatever happens.
#
# Run as root. Takes minutes. Set KELVOR_FRESH_TMP to build the root somewhere
# other than /var/tmp (it needs about 8 GB).
set -euo pipefail

say() { printf 'fresh-check: %s\n' "$*" >&2; }
die() { say "error: $*"; exit 2; }

[ "$(id -u)" -eq 0 ] || die "run as root (it builds and mounts a root file system)"
for tool in git chroot mount umount findmnt df awk; do
  command -v "$tool" >/dev/null || die "'$tool' is not installed"
done

repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel) || die "not inside a git clone"
sha=$(git -C "$repo" rev-parse HEAD)
if [ -n "$(git -C "$repo" status --porcelain --untracked-files=no)" ]; then
  say "note: uncommitted changes are not checked, only the commit $sha"
fi

if ! command -v mmdebstrap >/dev/null; then
  say "installing mmdebstrap"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap
fi

base=${KELVOR_FRESH_TMP:-/var/tmp}
need_kb=$((8 * 1024 * 1024))
free_kb=$(df -Pk "$base" | awk 'NR == 2 { print $4 }')
((free_kb >= need_kb)) ||
  die "$base has $((free_kb / 1024)) MB free, needs $((need_kb / 1024)) MB (set KELVOR_FRESH_TMP)"

work=$(mktemp -d "$base/kelvor-fresh.XXXXXX")
chmod 755 "$work" # apt's download user must reach the root's lists
root=$work/root
log=$work/log

# Unmounts everything below the root, deepest first, then removes the work
# folder. A mount that will not go keeps the folder, so rm never reaches
# into the host's /dev or /proc.
cleanup() {
  local rc=$? m
  set +e
  trap - EXIT INT TERM
  for m in $(findmnt -rn -o TARGET | awk -v r="$root" '$0 == r || index($0, r "/") == 1' | sort -r); do
    umount "$m" 2>/dev/null || umount -l "$m"
  done
  if findmnt -rn -o TARGET | grep -q "^$root\(/\|$\)"; then
    say "still mounted below $root; left $work in place"
  else
    if ((rc != 0)) && [ -f "$log" ]; then
      cp "$log" "$work.log" && say "log kept in $work.log"
    fi
    rm -rf --one-file-system "$work" && say "removed $work"
  fi
  exit "$rc"
}
trap cleanup EXIT
trap 'say interrupted; exit 130' INT
trap 'say stopped; exit 143' TERM

# The machine's apt sources: /etc/apt/sources.list and sources.list.d, both
# one-line (.list) and deb822 (.sources). The release is the first plain suite
# name of a binary entry (no "-updates", "-security", no path); every entry of
# that release and its -updates/-security/... suites goes into the root.
list_files=()
sources_files=()
[ -f /etc/apt/sources.list ] && list_files+=(/etc/apt/sources.list)
for f in /etc/apt/sources.list.d/*.list; do [ -f "$f" ] && list_files+=("$f"); done
for f in /etc/apt/sources.list.d/*.sources; do [ -f "$f" ] && sources_files+=("$f"); done

# One-line entries: prints "suite<TAB>line" for every "deb" line.
oneline_entries() {
  ((${#list_files[@]})) || return 0
  awk '{
    sub(/#.*/, "")
    if ($1 != "deb") next
    rest = $0; sub(/^[ \t]*deb[ \t]+/, "", rest)
    if (substr(rest, 1, 1) == "[") { sub(/^\[[^]]*\][ \t]*/, "", rest) }
    split(rest, f, /[ \t]+/)
    line = $0; sub(/^[ \t]+/, "", line); sub(/[ \t]+$/, "", line)
    print f[2] "\t" line
  }' "${list_files[@]}"
}

# deb822 stanzas of binary entries. With keep="" prints each suite, one a
# line; otherwise prints the stanzas (as Types: deb) cut down to the suites
# that are keep or keep-something.
deb822_entries() {
  local keep=$1
  ((${#sources_files[@]})) || return 0
  awk -v keep="$keep" 'BEGIN { RS = ""; FS = "\n" }
  {
    n = 0; delete val; delete key
    for (i = 1; i <= NF; i++) {
      if ($i ~ /^#/) continue
      if ($i ~ /^[ \t]/ && n) { line[n] = line[n] "\n" $i; continue }
      n++; line[n] = $i
      k = $i; sub(/:.*/, "", k); key[n] = tolower(k)
      v = $i; sub(/^[^:]*:[ \t]*/, "", v); val[tolower(k)] = v
    }
    if (!n || tolower(val["enabled"]) == "no") next
    if ((" " val["types"] " ") !~ /[ \t]deb[ \t]/) next
    ns = split(val["suites"], s, /[ \t]+/)
    if (keep == "") { for (j = 1; j <= ns; j++) if (s[j] != "") print s[j]; next }
    kept = ""
    for (j = 1; j <= ns; j++)
      if (s[j] == keep || index(s[j], keep "-") == 1) kept = kept (kept == "" ? "" : " ") s[j]
    if (kept == "") next
    out = ""
    for (i = 1; i <= n; i++) {
      if (key[i] == "types") l = "Types: deb"
      else if (key[i] == "suites") l = "Suites: " kept
      else l = line[i]
      out = out l "\n"
    }
    printf "%s\n", out
  }' "${sources_files[@]}"
}

suite=$({ oneline_entries | cut -f1; deb822_entries ""; } | grep -v '[-/]' | head -n1 || true)
[ -n "$suite" ] || die "no Debian release suite found in /etc/apt/sources.list{,.d}"

mirrors=()
oneline_entries | awk -F '\t' -v s="$suite" '$1 == s || index($1, s "-") == 1 { print $2 }' >"$work/host.list"
deb822_entries "$suite" >"$work/host.sources"
[ -s "$work/host.list" ] && mirrors+=("$work/host.list")
[ -s "$work/host.sources" ] && mirrors+=("$work/host.sources")

# What apt here needs to reach those sources: its proxy and validity settings
# go into the root's apt configuration, and proxy variables into the build's
# environment.
aptopts=()
apt-config dump |
  grep -E '^Acquire::((https?|ftp|socks)::|Check-Valid-Until |Check-Date |Max-ValidTime|Min-ValidTime|ForceIPv[46] |Retries )' \
    >"$work/host-apt.conf" || true
[ -s "$work/host-apt.conf" ] && aptopts+=("--aptopt=$work/host-apt.conf")
proxy_env=()
for v in http_proxy https_proxy ftp_proxy no_proxy HTTP_PROXY HTTPS_PROXY FTP_PROXY NO_PROXY; do
  [ -n "${!v:-}" ] && proxy_env+=("$v=${!v}")
done
includes=()
if grep -qs 'https://' "${mirrors[@]}"; then
  includes+=(--include=ca-certificates)
fi

say "release $suite from $(cat "${mirrors[@]}" | grep -Eo '(https?|ftp|file)://[^ ]+' | sort -u | tr '\n' ' ')"
say "work folder $work"
start=$(date +%s)

mmdebstrap --mode=root --variant=minbase "${aptopts[@]}" "${includes[@]}" \
  "$suite" "$root" "${mirrors[@]}" 2>&1 | tee "$log" >&2 ||
  die "mmdebstrap could not build the root"
root_done=$(date +%s)
say "root built in $((root_done - start)) s (Debian $(cat "$root/etc/debian_version"))"

# Name resolution as on this machine, so apt in the root reaches the mirror.
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
cp -L /etc/hosts "$root/etc/hosts"

git clone --quiet --no-hardlinks --no-checkout "$repo" "$root/root/kelvor"
git -C "$root/root/kelvor" checkout --quiet --detach "$sha"

mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"

say "running ./test.sh of $(git -C "$repo" log -1 --format='%h %s' "$sha")"
set +e
chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "${proxy_env[@]}" \
  /bin/bash -c 'cd /root/kelvor && ./test.sh' </dev/null 2>&1 | tee -a "$log"
rc=${PIPESTATUS[0]}
set -e
end=$(date +%s)

elapsed="$((end - start)) s in all: root $((root_done - start)) s, ./test.sh $((end - root_done)) s"
if ((rc == 0)); then
  skipped=$(grep -c -- '\*\*\*Skipped' "$log" || true)
  ((skipped == 0)) || say "note: $skipped tests were skipped; a package may be missing"
  say "PASS ($elapsed)"
else
  say "FAIL: ./test.sh exited with $rc ($elapsed)"
  exit 1
fi
