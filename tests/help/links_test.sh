#!/usr/bin/env bash
# Every link between the manual's pages leads to a page that exists and, with #name, to an
# element with that id; every page is linked from the contents page. Usage: links_test.sh
# HELP_FOLDER
set -u
cd "$1" || exit 1
[ -f Vantrix_Help.htm ] || { echo "FAIL: no Vantrix_Help.htm"; exit 1; }
failed=0
for page in *.htm; do
    while IFS= read -r link; do
        case $link in http:* | https:* | mailto:*) continue ;; esac
        file=${link%%#*}
        anchor=
        [[ $link == *#* ]] && anchor=${link#*#}
        target=${file:-$page}
        if [ ! -f "$target" ]; then
            echo "FAIL: $page links to missing $target"
            failed=1
        elif [ -n "$anchor" ] && ! grep -q "id=\"$anchor\"" "$target"; then
            echo "FAIL: $page links to $target#$anchor, which has no such id"
            failed=1
        fi
    done < <(grep -o 'href="[^"]*"' "$page" | sed 's/^href="//; s/"$//')
done
for page in *.htm; do
    [ "$page" = Vantrix_Help.htm ] && continue
    grep -q "href=\"$page[\"#]" Vantrix_Help.htm || {
        echo "FAIL: the contents page does not link $page"
        failed=1
    }
done
exit $failed
