#!/usr/bin/env bash
# Installs into a temporary prefix, validates the desktop file and the metainfo, builds the
# Debian package, unpacks it into a fresh folder and starts the unpacked program.
set -euo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
id=org.velbrook.Velbrook

desktop-file-validate "$source_dir/resources/desktop/$id.desktop"
appstreamcli validate --no-net "$source_dir/resources/desktop/$id.metainfo.xml" | tail -n 1

cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
for f in bin/velbrook share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/velbrook/manual.htm; do
  [ -e "$work/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
echo "installed into a temporary prefix"

(cd "$work" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "package depends on: $depends"
for needed in libqt6widgets6 libqscintilla2-qt6 libqt6svg6 xdg-utils; do
  grep -q "$needed" <<<"$depends" || { echo "missing dependency $needed"; exit 1; }
done

dpkg -x "$deb" "$work/root"
"$source_dir/tests/smoke/start.sh" "$work/root/usr/bin/velbrook"
