#!/usr/bin/env bash
# Usage: install_test.sh tree|deb BUILD_DIR SOURCE_DIR VERSION
#   tree: cmake --install into a temporary prefix; check the tree, the desktop entries, the
#         icons, the MIME type and that the installed programs run.
#   deb:  cpack -G DEB; check the package's fields and contents with dpkg-deb, its programs
#         with readelf, and the whole package with lintian when LINTIAN names it.
set -u
mode=$1 build=$2 source=$3 version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
sizes=(16 22 24 32 48 64 128 256)

# The files an installation must hold, relative to the prefix.
expected_files() {
    echo bin/vantrix bin/numerra bin/vantrix-cli
    echo share/applications/vantrix.desktop share/applications/numerra.desktop
    echo share/mime/packages/vantrix.xml share/vantrix/Vantrix.ini
    echo share/man/man1/vantrix.1.gz share/man/man1/numerra.1.gz share/man/man1/vantrix-cli.1.gz
    for icon in apps/vantrix apps/numerra mimetypes/text-x-8085-asm; do
        echo "share/icons/hicolor/scalable/$icon.svg"
        for n in "${sizes[@]}"; do echo "share/icons/hicolor/${n}x$n/$icon.png"; done
    done
    (cd "$source" && find examples -type f | sed 's|^|share/vantrix/|')
    [ ! -d "$source/help" ] || (cd "$source/help" && find . -type f | sed 's|^\./|share/vantrix/Help/|')
}

# PNG width and height from the IHDR chunk.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }

case $mode in
tree)
    prefix="$work/prefix"
    cmake --install "$build" --prefix "$prefix" >"$work/log" 2>&1 || { cat "$work/log"; fail "cmake --install"; }
    for f in $(expected_files); do [ -f "$prefix/$f" ] || fail "missing $f"; done
    [ -f "$prefix/share/vantrix/Help/Vantrix_Help.htm" ] || [ ! -f "$source/help/Vantrix_Help.htm" ] ||
        fail "the manual is not where Vantrix looks for it"
    for f in bin/vantrix bin/numerra bin/vantrix-cli; do [ -x "$prefix/$f" ] || fail "$f not executable"; done
    for icon in apps/vantrix apps/numerra mimetypes/text-x-8085-asm; do
        for n in "${sizes[@]}"; do
            got=$(png_size "$prefix/share/icons/hicolor/${n}x$n/$icon.png")
            [ "$got" = "${n}x$n" ] || fail "$icon at ${n}x$n is $got"
        done
    done

    # --version needs no display, no settings and no running copy.
    for p in vantrix numerra vantrix-cli; do
        out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/$p" --version 2>&1) ||
            fail "$p --version exited $?: $out"
        [ "$out" = "$p $version" ] || fail "$p --version printed '$out', expected '$p $version'"
    done
    for p in vantrix numerra vantrix-cli; do
        zcat "$prefix/share/man/man1/$p.1.gz" | grep -q "^\.TH .* \"Vantrix $version\"" ||
            fail "the manual page of $p does not carry version $version"
    done
    out=$("$prefix/bin/vantrix-cli" asm "$prefix/share/vantrix/examples/hello.asm") ||
        fail "installed vantrix-cli cannot assemble the installed example: $out"

    desktop-file-validate "$prefix/share/applications/vantrix.desktop" \
        "$prefix/share/applications/numerra.desktop" >"$work/validate" 2>&1 || true
    [ ! -s "$work/validate" ] || { cat "$work/validate"; fail "desktop-file-validate"; }
    for entry in vantrix numerra; do
        file="$prefix/share/applications/$entry.desktop"
        grep -qx "Icon=$entry" "$file" || fail "$entry.desktop names another icon"
        grep -q "^Exec=$entry\b" "$file" || fail "$entry.desktop starts another program"
    done
    grep -qx 'MimeType=text/x-8085-asm;text/x-asm;' "$prefix/share/applications/vantrix.desktop" ||
        fail "vantrix.desktop does not offer Vantrix for .a85 and .asm"

    # The MIME database built from our package maps *.a85 to the 8085 source type.
    update-mime-database "$prefix/share/mime" >"$work/mime" 2>&1 || { cat "$work/mime"; fail "update-mime-database"; }
    grep -q ':text/x-8085-asm:\*\.a85$' "$prefix/share/mime/globs2" || fail "*.a85 is not text/x-8085-asm"
    grep -q 'text/x-8085-asm text/x-asm' "$prefix/share/mime/subclasses" || fail "text/x-8085-asm is no text/x-asm"
    # *.asm is ours only below a distribution's own claim (the default weight, 50).
    grep -qx '40:text/x-8085-asm:\*\.asm' "$prefix/share/mime/globs2" || fail "*.asm is not a weak 8085 source glob"
    if command -v gio >/dev/null && command -v update-desktop-database >/dev/null; then
        printf 'start:\tHLT\n' >"$work/lab.asm"
        type_of() { XDG_DATA_HOME="$1" XDG_DATA_DIRS="$1" gio info -a standard::content-type "$work/lab.asm" | sed -n 's/^ *standard::content-type: //p'; }
        # With the distribution's types as on Debian 12 (no type of its own for .asm) ...
        base="$work/base"
        mkdir -p "$base/mime/packages"
        cp "$prefix/share/mime/packages/vantrix.xml" "$base/mime/packages/"
        [ ! -f /usr/share/mime/packages/freedesktop.org.xml ] || cp /usr/share/mime/packages/freedesktop.org.xml "$base/mime/packages/"
        update-mime-database "$base/mime" >/dev/null 2>&1 || fail "update-mime-database with the distribution's types"
        [ "$(type_of "$base")" = text/x-8085-asm ] || fail ".asm is $(type_of "$base"), not an 8085 source"
        # ... a double-click opens .asm in Vantrix,
        cp -r "$prefix/share/applications" "$base/"
        update-desktop-database "$base/applications" || fail "update-desktop-database"
        grep -q '^text/x-8085-asm=vantrix.desktop' "$base/applications/mimeinfo.cache" ||
            fail "Vantrix is not registered to open 8085 sources"
        # ... and where a distribution gives .asm its own type, that type wins.
        cat >"$base/mime/packages/distribution.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="text/x-asm"><sub-class-of type="text/plain"/><glob pattern="*.asm"/></mime-type>
</mime-info>
XML
        update-mime-database "$base/mime" >/dev/null 2>&1 || fail "update-mime-database with text/x-asm"
        [ "$(type_of "$base")" = text/x-asm ] || fail "our *.asm overrides a distribution's text/x-asm"
    fi
    ;;
deb)
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/log" 2>&1 || { cat "$work/log"; fail "cpack"; }
    deb="$work/vantrix_${version}_$(dpkg --print-architecture).deb"
    [ -f "$deb" ] || { ls "$work"; fail "no $deb"; }
    dpkg-deb --info "$deb" >"$work/info" || fail "dpkg-deb --info"
    grep -qx ' Package: vantrix' "$work/info" || fail "package name"
    grep -qx " Version: $version" "$work/info" || fail "package version"
    depends=$(sed -n 's/^ Depends: //p' "$work/info")
    # Declared from the linked libraries (shlibdeps), and the fonts the debug screen measures.
    for dep in libc6 libqt6core6 libqt6widgets6 libqt6network6 libqt6multimedia6 libqscintilla2-qt6 fonts-liberation; do
        [[ ", $depends" == *", $dep"* ]] || fail "Depends lacks $dep: $depends"
    done
    dpkg-deb --contents "$deb" | awk '{ print $NF }' | sed 's|^\./usr/||' >"$work/contents" || fail "dpkg-deb --contents"
    for f in $(expected_files); do grep -qx "$f" "$work/contents" || fail "package lacks /usr/$f"; done
    dpkg-deb --field "$deb" Installed-Size >/dev/null || fail "Installed-Size"
    for f in share/doc/vantrix/copyright share/doc/vantrix/changelog.gz; do
        grep -qx "$f" "$work/contents" || fail "package lacks /usr/$f"
    done

    # The shipped programs: stripped, and in a hardened tree (scripts/package.sh builds one)
    # with read-only relocations bound at start and checked string functions.
    root="$work/root"
    dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
    zcat "$root/usr/share/doc/vantrix/changelog.gz" | head -1 | grep -q "^vantrix ($version) " ||
        fail "the changelog's first entry is not version $version: add one to data/changelog"
    grep -q '^License: Expat$' "$root/usr/share/doc/vantrix/copyright" || fail "copyright names no licence"
    # Fortifying is one compile option of the whole tree: a program whose calls all have sizes
    # the compiler cannot know (Numerra) calls no checked function, so the package as a whole
    # must show it.
    fortified=""
    for p in vantrix numerra vantrix-cli; do
        bin="$root/usr/bin/$p"
        ! readelf -S "$bin" | grep -q '\.symtab' || fail "$p is not stripped"
        [ -z "${HARDENED:-}" ] || {
            readelf -l "$bin" | grep -q GNU_RELRO || fail "$p has no read-only relocations"
            readelf -d "$bin" | grep -Eq 'BIND_NOW|FLAGS.* NOW' || fail "$p is not linked with bindnow"
            ! readelf --dyn-syms -W "$bin" | grep -q '__[a-z]*_chk' || fortified=yes
        }
    done
    [ -z "${HARDENED:-}" ] || [ -n "$fortified" ] || fail "no program calls a fortified function"
    if [ -n "${LINTIAN:-}" ]; then
        "$LINTIAN" --info --fail-on error "$deb" >"$work/lintian" 2>&1 || { cat "$work/lintian"; fail "lintian reports errors"; }
        [ -z "${HARDENED:-}" ] || ! grep -q 'hardening-' "$work/lintian" || { cat "$work/lintian"; fail "lintian: not hardened"; }
    fi
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "ok"
