#!/usr/bin/env bash
# Makes the .deb packages of a build, unpacks them into a throw-away root and starts the installed
# app headless from there, away from the source and build trees: it must find its assets, its
# fonts (through fontconfig) and the backend's content in the installed share folder alone.
# Usage: tools/test_package.sh [BUILD_DIR]   (default: build)
set -euo pipefail
build=$(realpath "${1:-build}")
root=$(mktemp -d "${TMPDIR:-/tmp}/voskozarn-package.XXXXXX")
trap 'rm -rf "$root"' EXIT

(cd "$build" && cpack -G DEB -B "$root/debs" >"$root/cpack.log" 2>&1) || { cat "$root/cpack.log" >&2; exit 1; }
app_deb=$(ls "$root"/debs/voskozarn_*.deb)
backend_deb=$(ls "$root"/debs/voskozarn-backend_*.deb)
for deb in "$app_deb" "$backend_deb"; do dpkg-deb -x "$deb" "$root/tree"; done

fail() { echo "test_package: $*" >&2; exit 1; }
depends=$(dpkg-deb -f "$app_deb" Depends)
for needed in fonts-dejavu-core xdg-utils ca-certificates voskozarn-backend libsdl2 libcurl libavcodec libswscale; do
  [[ $depends == *"$needed"* ]] || fail "the app's package does not depend on $needed: $depends"
done
for file in usr/bin/voskozarn usr/bin/voskozarn-backend usr/share/voskozarn/catalog.tsv \
    usr/share/voskozarn/backend-content/achievements.json usr/share/applications/org.voskozarn.Soundboard.desktop \
    usr/share/icons/hicolor/48x48/apps/org.voskozarn.Soundboard.png usr/share/metainfo/org.voskozarn.Soundboard.metainfo.xml \
    usr/share/man/man1/voskozarn.1.gz usr/share/man/man1/voskozarn-backend.1.gz usr/lib/systemd/system/voskozarn-backend.service; do
  [[ -e $root/tree/$file ]] || fail "$file is not in the packages"
done

grep -q "^ExecStart=/usr/bin/voskozarn-backend .*--content /usr/share/voskozarn/backend-content" \
  "$root/tree/usr/lib/systemd/system/voskozarn-backend.service" || fail "the service does not name the installed files"

cat > "$root/script.txt" <<'SCRIPT'
wait 1.2
tap startButton
wait 2
tap tutorialMenu/skipButton
expect-scene MainScene
expect-playing sfxSource welcome_soundboard
tap catchphrasesButton
wait 2.5
expect-text menuName "Catchphrases"
tap catchphrases/slap
expect-playing sfxSource slap
SCRIPT
mkdir -p "$root/home"
# A clean environment: nothing names the source tree, and the user's own folders stay out of it.
(cd "$root" && env -i PATH=/usr/bin:/bin HOME="$root/home" "$root/tree/usr/bin/voskozarn" --headless \
  --data-dir "$root/data" --script "$root/script.txt" --screenshot "$root/shot.png" >"$root/run.log" 2>&1) ||
  { cat "$root/run.log" >&2; fail "the installed app failed its headless run"; }
log="$root/data/voskozarn.log"
grep -q "assets in $root/tree/usr/share/voskozarn)" "$log" || fail "the installed app did not read the installed assets"
if grep -E "Picture not found|Font not found|No font found|could not be read|cannot start" "$log" >&2; then fail "the installed app missed a file"; fi
[[ -s $root/shot.png ]] || fail "no screenshot"
env -i PATH=/usr/bin:/bin "$root/tree/usr/bin/voskozarn-backend" --help >/dev/null || fail "the installed backend's --help failed"
cp "$root/shot.png" "$build/installed_run.png"
echo "test_package: $(basename "$app_deb") and $(basename "$backend_deb") install and run"
