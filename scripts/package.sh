#!/usr/bin/env bash
# Builds the Debian packages from a build folder (default: build) with cpack
# and checks them: the AppStream metadata with appstreamcli; each package's
# files, dependencies and version; each package unpacked on its own into a
# scratch root (dpkg -x) and run from there: the batch tool writes a PDF
# report through its writer module, python3 imports the module without
# mapping a Qt library, the window prints its version; and the packages with
# Debian's lintian, which must find no errors.
#   scripts/package.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
python=$(sed -n 's/^Python_EXECUTABLE:[A-Z]*=//p' "$build/CMakeCache.txt")
appstreamcli validate --no-net data/org.example.kelvora.metainfo.xml
rm -f "$build"/kelvora_*.deb "$build"/kelvora-batch_*.deb "$build"/python3-kelvora_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "package: $*" >&2
  exit 1
}

# deb PACKAGE: the package's file, unpacked into $scratch/PACKAGE.
deb() {
  local debs=("$build/$1_${version}_"*.deb)
  [ -f "${debs[0]}" ] || fail "$1 was not built"
  [ -d "$scratch/$1" ] || dpkg-deb -x "${debs[0]}" "$scratch/$1"
  echo "${debs[0]}"
}

# has PACKAGE PATH...: each path (a pattern) is a file of the package.
has() {
  local package=$1 path
  shift
  local contents
  contents=$(dpkg-deb -c "$(deb "$package")")
  for path in "$@"; do
    grep -q " \./$path\$" <<<"$contents" || fail "$path is missing from $package"
  done
}

# depends PACKAGE 'NEEDED' 'REFUSED': the package's Depends match the
# extended regular expression NEEDED and not REFUSED.
depends() {
  local depends
  depends=$(dpkg-deb -f "$(deb "$1")" Depends)
  grep -Eq "$2" <<<"$depends" || fail "$1 does not depend on $2 (dpkg-shlibdeps): $depends"
  if grep -Eq "$3" <<<"$depends"; then fail "$1 depends on $3: $depends"; fi
  [ "$(dpkg-deb -f "$(deb "$1")" Version)" = "$version" ] || fail "$1 is not version $version"
}

has kelvora-batch usr/bin/kelvora-batch 'usr/lib/.*kelvora/kelvora-pdf-writer\.so' \
  usr/share/man/man1/kelvora-batch.1.gz usr/share/doc/kelvora-batch/copyright \
  usr/share/doc/kelvora-batch/changelog.gz usr/share/doc/kelvora-batch/examples/example12.dat \
  usr/share/doc/kelvora-batch/examples/synthetic-sweep.AT2 usr/share/doc/kelvora-batch/examples/frame5.csv
depends kelvora-batch 'libcairo2' 'libqt|python'
has python3-kelvora 'usr/lib/python3/dist-packages/kelvora/_kelvora\..*\.so' \
  usr/lib/python3/dist-packages/kelvora/__init__.py usr/lib/python3/dist-packages/kelvora/_version.py \
  usr/share/doc/python3-kelvora/copyright usr/share/doc/python3-kelvora/changelog.gz \
  usr/share/doc/python3-kelvora/examples/python/ida_cluster.py usr/share/doc/python3-kelvora/examples/frame5.csv
depends python3-kelvora 'python3-numpy' 'libqt|libcairo|libpango|kelvora'
has kelvora usr/bin/kelvora usr/share/applications/kelvora.desktop \
  usr/share/icons/hicolor/scalable/apps/kelvora.svg usr/share/metainfo/org.example.kelvora.metainfo.xml \
  usr/share/man/man1/kelvora.1.gz usr/share/doc/kelvora/copyright usr/share/doc/kelvora/changelog.gz \
  usr/share/doc/kelvora/examples/example12.dat
depends kelvora 'libqt6widgets6.*libqt6charts6|libqt6charts6.*libqt6widgets6' 'python'

# No file is in two packages: dpkg would refuse to install the second.
shared=$(for package in kelvora kelvora-batch python3-kelvora; do
  dpkg-deb -c "$(deb "$package")" | grep -v '/$' | awk '{print $NF}'
done | sort | uniq -d)
[ -z "$shared" ] || fail "files in two packages: $shared"

# Each package alone, from its own root.
batch_root=$scratch/kelvora-batch
[ "$("$batch_root/usr/bin/kelvora-batch" --version)" = "kelvora-batch $version" ] ||
  fail "kelvora-batch --version does not print $version"
"$batch_root/usr/bin/kelvora-batch" --report "$scratch/report.pdf" \
  "$batch_root/usr/share/doc/kelvora-batch/examples/example12.dat" 2>/dev/null
[ "$(head -c 5 "$scratch/report.pdf")" = "%PDF-" ] || fail "kelvora-batch wrote no PDF report"

python_root=$scratch/python3-kelvora
(cd "$scratch" && env -u PYTHONPATH PYTHONPATH="$python_root/usr/lib/python3/dist-packages" "${python:-python3}" -c '
import pathlib, sys
import kelvora
assert kelvora.__file__.startswith(sys.argv[1]), kelvora.__file__
assert kelvora.__version__ == sys.argv[2], kelvora.__version__
kelvora.Building([1.0, 1.0], 1.0).modes()
mapped = pathlib.Path("/proc/self/maps").read_text()
assert "libQt" not in mapped and "libcairo" not in mapped, "the module loads Qt or Cairo"
' "$python_root" "$version") || fail "python3-kelvora does not import alone"

window_root=$scratch/kelvora
[ "$(QT_QPA_PLATFORM=offscreen "$window_root/usr/bin/kelvora" --version 2>/dev/null)" = "kelvora $version" ] ||
  fail "kelvora --version does not print $version"

lintian --allow-root --fail-on error "$(deb kelvora)" "$(deb kelvora-batch)" "$(deb python3-kelvora)"
echo "package: $(deb kelvora) $(deb kelvora-batch) $(deb python3-kelvora)"
