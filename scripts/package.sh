#!/usr/bin/env bash
# Builds the Debian package from a build folder (default: build) with cpack
# and checks it: the AppStream metadata with appstreamcli, the package's
# contents, and the package with Debian's lintian, which must find no errors.
#   scripts/package.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
appstreamcli validate --no-net data/org.example.kelvora.metainfo.xml
rm -f "$build"/kelvora_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/kelvora_*.deb)
deb=${debs[0]}
contents=$(dpkg-deb -c "$deb")
for path in usr/bin/kelvora usr/bin/kelvora-batch 'usr/lib/.*kelvora/kelvora-pdf-writer\.so' \
  usr/share/applications/kelvora.desktop \
  usr/share/icons/hicolor/scalable/apps/kelvora.svg usr/share/metainfo/org.example.kelvora.metainfo.xml \
  usr/share/man/man1/kelvora.1.gz usr/share/man/man1/kelvora-batch.1.gz \
  usr/share/doc/kelvora/copyright usr/share/doc/kelvora/changelog.gz \
  usr/share/doc/kelvora/examples/example12.dat usr/share/doc/kelvora/examples/synthetic-sweep.AT2 \
  usr/share/doc/kelvora/examples/frame5.csv usr/share/doc/kelvora/examples/python/ida_cluster.py \
  usr/lib/python3/dist-packages/kelvora/__init__.py; do
  if ! grep -q " \./$path\$" <<<"$contents"; then
    echo "package: $path is missing from $deb" >&2
    exit 1
  fi
done
if ! dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6; then
  echo "package: the dependencies were not found (dpkg-shlibdeps)" >&2
  exit 1
fi
lintian --allow-root --fail-on error "$deb"
echo "package: $deb"
