#!/usr/bin/env bash
# Mutation run: small deliberate faults (a flipped comparison, a constant off
# by one, a dropped statement) put one at a time into the money and price
# rules, the counter's handlers, the spoken amounts and the update document
# reader, or into the files named in MUTATE_FILES (the windows, the menus,
# playback, the HTTP client: any file the table in tests_for below knows).
# Each mutant is built and the tests that cover that file are run; a mutant
# that every test survives points at a fault nobody would notice.
#
# The work happens in a private copy of the tree (tracked and new files, as
# they are now), so nobody's build sees a mutant; the copy's file is put
# back after each mutant and on any exit.
#
#   tools/mutate.sh                  # up to 60 mutants
#   MUTANTS_MAX=20 tools/mutate.sh   # fewer
#   MUTATE_FILES="prices/prices.cpp help/help.cpp" tools/mutate.sh
#                                    # those files instead, mutants spread evenly
#   MUTATE_DIR=/some/dir tools/mutate.sh   # keep the copy and its build there
#                                          # (else a temporary folder, removed at the end)
#
# Prints one line per mutant (KILLED, SURVIVED, or NOBUILD when the mutant
# does not compile and so proves nothing) and a summary at the end.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
max="${MUTANTS_MAX:-60}"
per_test_timeout="${MUTANT_TEST_TIMEOUT:-120}"
work="${MUTATE_DIR:-}"
stop_sound() { if declare -F stop_sound_server >/dev/null; then stop_sound_server; fi; }
if [[ -z "$work" ]]; then
    work="$(mktemp -d)"
    # A copy of our own making goes when the run ends, however it ends.
    trap 'stop_sound; rm -rf "$work"' EXIT
fi
src="$work/src"
build="$work/build-mutate"
mkdir -p "$src" "$build"

# The copy: what git tracks plus new files not ignored, without any build.
(cd "$root" && git ls-files -co --exclude-standard -z | tar --null -T - -cf -) | tar -xf - -C "$src"

# Which tests cover which file (CTest names; a name ending in _x11 runs its
# program on a private X display with a window manager).
# Playback is guarded by the tests that play through real sound servers: the
# run starts a private one for those that record the shared one, the others
# start their own. (A test that records real sound can fail now and then by
# itself, so every test gets a second try: a mutant it notices fails both.)
# The PipeWire runs of the same checks are left to the test command: they
# double a mutant's time and test the same code.
sound_tests="tst_realsound voice_faults_pulseaudio_frozen voice_faults_pipewire_bare voice_faults_pulseaudio_changes voice_faults_pulseaudio_interrupted"
tests_for() {
    case "$1" in
    shop/customer*) echo "tst_customer tst_customerfile tst_customers" ;;
    shop/currency.cpp | shop/moneyfile.cpp) echo "tst_currency tst_moneyfile tst_money tst_customer" ;;
    shop/levels.cpp | shop/gate.cpp | shop/players.cpp) echo "tst_levels tst_players tst_customers" ;;
    shop/progress.cpp) echo "tst_progressreport tst_progress" ;;
    history/*) echo "tst_history tst_history_kills tst_shell" ;;
    progress/*) echo "tst_progress tst_desktops" ;;
    counter/playerchooser.cpp | counter/parentgate.cpp) echo "tst_customers tst_desktops" ;;
    shop/*) echo "tst_rules tst_order tst_prefs tst_counter tst_prices" ;;
    counter/gui.cpp) echo "tst_counter tst_access tst_prices tst_customers" ;;
    counter/customer.cpp | counter/ticket.cpp) echo "tst_customers tst_desktops tst_screens" ;;
    counter/layout.cpp) echo "tst_counter tst_access tst_customers tst_screens tst_look" ;;
    counter/pieces.cpp) echo "tst_money tst_look tst_customers" ;;
    counter/screenfit.cpp) echo "tst_screens tst_counter" ;;
    counter/tables.cpp) echo "tst_counter tst_access tst_keylayouts tst_look" ;;
    counter/*) echo "tst_counter tst_access tst_prices tst_startup tst_look tst_desktops tst_screens" ;;
    voice/speak.cpp) echo "tst_speak tst_counter tst_customers" ;;
    voice/player.cpp | voice/pulseoutput.cpp) echo "tst_player tst_speak tst_counter $sound_tests" ;;
    voice/*) echo "tst_player tst_speak tst_counter" ;;
    update/document.cpp) echo "tst_updatedoc tst_fuzz_regressions" ;;
    update/pagefetcher.cpp) echo "tst_pagefetcher tst_updatecheck" ;;
    update/*) echo "tst_updatecheck tst_shell tst_desktops" ;;
    prices/*) echo "tst_prices tst_access tst_shell" ;;
    help/aboutbox.*) echo "tst_aboutbox tst_shell tst_desktops" ;;
    help/*) echo "tst_help tst_shell" ;;
    ui/keyplace.cpp) echo "tst_access tst_keylayouts tst_customers_wayland" ;;
    ui/onewindow.h) echo "tst_shell tst_help tst_shell_x11" ;;
    ui/*) echo "tst_shell tst_help tst_access tst_prices tst_updatecheck tst_aboutbox tst_desktops tst_look" ;;
    app/onegame.cpp) echo "app_secondstart" ;;
    app/*) echo "tst_shell tst_help tst_startup" ;;
    esac
}
files="${MUTATE_FILES:-shop/rules.cpp shop/order.cpp shop/state.cpp shop/prefs.cpp counter/gui.cpp voice/speak.cpp update/document.cpp}"
for file in $files; do
    if [[ -z "$(tests_for "$file")" || ! -f "$root/$file" ]]; then
        echo "no such file, or no tests known for it: $file" >&2
        exit 2
    fi
done

# The counter's handlers are the only part of counter/gui.cpp mutated.
handlers="BevelButton_Action BevelButton9_Action BevelButton11_Action applySaleSwitch Canvas_MouseDown OK_Action showAmountDue"

all_tests="$(for file in $files; do tests_for "$file"; done | tr ' ' '\n' | sort -u | tr '\n' ' ')"
if [[ " $all_tests " == *" tst_realsound "* ]]; then
    # shellcheck source=sound-server.sh
    source "$root/tools/sound-server.sh"
    start_sound_server pulseaudio "$work/sound" || echo "no sound server could be started: the real-sound tests skip" >&2
fi

# ccache, where installed, spares the first build of the copy; a mutant
# rebuilds one file either way.
launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$work" CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >"$work/cmake.log"
build_tests() {
    # The _x11 runs use the programs of the same name without it; the second-start
    # script runs the game itself.
    local targets
    targets="$(echo "$1" | tr ' ' '\n' |
        sed 's/_x11$//; s/_wayland$//; s/^app_secondstart$/zingaroo/; s/^voice_faults_.*/tst_soundfaults/; s/^voice_realsound_.*/tst_realsound/' |
        sort -u | tr '\n' ' ')"
    # shellcheck disable=SC2086
    cmake --build "$build" -j2 --target $targets >"$work/build.log" 2>&1
}
run_tests() {
    local regex
    regex="^($(echo "$1" | tr ' ' '|'))\$"
    (cd "$build" && QT_QPA_PLATFORM=offscreen timeout $((per_test_timeout * 5)) \
        ctest -R "$regex" --timeout "$per_test_timeout" --stop-on-failure --repeat until-pass:2 >"$work/test.log" 2>&1)
}

echo "copy and build in $work"
# A file whose tests do not pass unmutated is left out: its mutants would
# prove nothing.
skip=""
checked=""
for file in $files; do
    tests="$(tests_for "$file")"
    [[ " $checked " == *" $tests "* ]] && continue
    checked+=" $tests"
    if ! build_tests "$tests" || ! run_tests "$tests"; then
        echo "left out: $file (its tests fail unmutated; see $work/*.log)" >&2
        skip+=" $file"
    fi
done

# Candidates: "file<TAB>line<TAB>kind<TAB>mutated line", from a small set of
# textual rules applied to code (not comments, not strings).
python3 - "$src" "$max" "$handlers" "$skip" "${MUTATE_FILES:-}" >"$work/mutants.tsv" <<'EOF'
import re, sys
src, limit, handlers, skip = sys.argv[1], int(sys.argv[2]), sys.argv[3].split(), sys.argv[4].split()
chosen_files = sys.argv[5].split()
groups = {
    "shop/rules.cpp": None, "shop/order.cpp": None, "shop/state.cpp": None, "shop/prefs.cpp": None,
    "counter/gui.cpp": handlers, "voice/speak.cpp": None, "update/document.cpp": None,
}
quota = {"shop": 0.40, "counter": 0.30, "voice": 0.15, "update": 0.15}
if chosen_files:
    # Named files: each its own group with an even share.
    groups = {f: (handlers if f == "counter/gui.cpp" else None) for f in chosen_files}
    quota = {f: 1 / len(chosen_files) for f in chosen_files}
# Faults of the handlers that a test is named for, written out: (file,
# function, line as it is, line as the fault has it).
faults = [
    ("counter/gui.cpp", "Canvas_MouseDown", "if (shop::paidCovers(AmtPaid->text(), EditField1->text())) {",
     "OK->setEnabled(shop::paidCovers(AmtPaid->text(), EditField1->text())); {"),
    ("counter/gui.cpp", "Canvas_MouseDown", "Change->setText(zeroMoney);",
     "Change->setText(zeroMoney); OK->setEnabled(shop::paidCovers(AmtPaid->text(), EditField1->text()));"),
    ("counter/gui.cpp", "BevelButton11_Action", "Change->setText(zeroMoney);",
     "Change->setText(zeroMoney); OK->setEnabled(true);"),
    ("counter/gui.cpp", "BevelButton11_Action", "Change->setText(zeroMoney);",
     "Change->setText(zeroMoney); OK->setEnabled(false);"),
    ("counter/gui.cpp", "BevelButton_Action", "subtotal = shop::addItem(subtotal, priceFields[n - 1]->text());",
     "subtotal = qRound(static_cast<double>(subtotal) + shop::textValue(priceFields[n - 1]->text()));"),
    ("counter/gui.cpp", "RefreshPrices", "setPriceFields(RadioButton1->isChecked());", "setPriceFields(false);"),
]
flips = [(" <= ", " < "), (" >= ", " > "), (" < ", " <= "), (" > ", " >= "), (" == ", " != "), (" != ", " == "),
         (" && ", " || "), (" || ", " && "), (" + ", " - "), (" - ", " + ")]
statement = re.compile(r"^\s*(?:[A-Za-z_][\w:]*(?:\[[^\]]*\])?(?:(?:->|\.)\w+)*\s*(?:[-+*/]?=\s.*|\(.*\))|(?:\+\+|--)\w+|\w+(?:\+\+|--));\s*$")

def code_part(line):
    # Blanks out string and character literals and drops a line comment.
    out, i, q = [], 0, None
    while i < len(line):
        c = line[i]
        if q:
            out.append(" ")
            if c == "\\":
                out.append(" "); i += 1
            elif c == q:
                q = None
        elif c in "\"'":
            q = c; out.append(" ")
        elif line.startswith("//", i):
            break
        else:
            out.append(c)
        i += 1
    return "".join(out)

def handler_lines(lines, names):
    keep, inside = set(), False
    for n, line in enumerate(lines):
        if re.match(r"^\S.*\bGUI::(%s)\(" % "|".join(names), line):
            inside = True
        if inside:
            keep.add(n)
            if line.startswith("}"):
                inside = False
    return keep

by_group = {}
for path, names in groups.items():
    try:
        lines = open(f"{src}/{path}").read().split("\n")
    except FileNotFoundError:
        continue
    allowed = handler_lines(lines, names) if names else set(range(len(lines)))
    cands = []
    for n, line in enumerate(lines):
        s = line.strip()
        if n not in allowed or not s or s.startswith(("#", "//", "*", "/*")) or "Q_ASSERT" in s:
            continue  # an assertion is compiled out of the build that is tested
        code = code_part(line)
        texts = "QString" in code or "u'" in line or "+=" in code
        for a, b in flips:
            if texts and a in (" + ", " - "):
                continue  # joining texts: a minus does not compile
            at = code.find(a)
            if at >= 0 and "->" not in code[at:at + len(a)]:
                cands.append((path, n + 1, f"'{a.strip()}' to '{b.strip()}'", line[:at] + b + line[at + len(a):]))
        for m in re.finditer(r"(?<![\w.])(\d+(?:\.\d+)?)(?![\w.])", code):
            v = m.group(1)
            new = str(int(v) + 1) if "." not in v else "0.0"
            cands.append((path, n + 1, f"{v} to {new}", line[:m.start()] + new + line[m.end():]))
        if statement.match(code) and not s.startswith("return"):
            cands.append((path, n + 1, "statement dropped", re.match(r"^\s*", line).group(0) + ";"))
    by_group.setdefault(path if chosen_files else path.split("/")[0], []).extend(cands)

chosen = []
for group, share in quota.items():
    cands = by_group.get(group, [])
    want = min(len(cands), max(1, round(limit * share)))
    # Evenly spread over the group's files and lines.
    step = len(cands) / want if want else 1
    chosen += [cands[int(i * step)] for i in range(want)]
for path, function, old, new in faults:
    if path not in groups:
        continue
    lines = open(f"{src}/{path}").read().split("\n")
    inside = handler_lines(lines, [function])
    for n in sorted(inside):
        if lines[n].strip() == old:
            chosen.append((path, n + 1, "fault: " + new.strip(), lines[n].replace(old, new)))
            break
chosen = [c for c in chosen if c[0] not in skip]
for path, line, kind, text in chosen:
    print(f"{path}\t{line}\t{kind}\t{text}")
EOF

total=0 killed=0 survived=0 nobuild=0
current=""
restore() {
    if [[ -n "$current" && -f "$src/$current.orig" ]]; then
        mv -f "$src/$current.orig" "$src/$current"
        # Newer than the mutant's objects, so the next build compiles it again.
        touch "$src/$current"
    fi
}
# The copy's file is put back on any exit; a copy of our own is then removed.
trap 'restore; stop_sound; [[ -n "${MUTATE_DIR:-}" ]] || rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

while IFS=$'\t' read -r file line kind text; do
    total=$((total + 1))
    current="$file"
    cp -p "$src/$file" "$src/$file.orig"
    MUTANT_LINE="$line" MUTANT_TEXT="$text" python3 - "$src/$file" <<'EOF'
import os, sys
path = sys.argv[1]
lines = open(path).read().split("\n")
lines[int(os.environ["MUTANT_LINE"]) - 1] = os.environ["MUTANT_TEXT"]
open(path, "w").write("\n".join(lines))
EOF
    tests="$(tests_for "$file")"
    if ! build_tests "$tests"; then
        verdict=NOBUILD
        nobuild=$((nobuild + 1))
    elif run_tests "$tests"; then
        verdict=SURVIVED
        survived=$((survived + 1))
    else
        verdict=KILLED
        killed=$((killed + 1))
    fi
    restore
    current=""
    printf '%-8s %s:%s  %s  |%s\n' "$verdict" "$file" "$line" "$kind" "$text"
    # Which test noticed it (a test that can fail now and then by itself is
    # then seen as the only one).
    if [[ $verdict == KILLED ]]; then
        sed -n 's/^[[:space:]]*[0-9]* - \([A-Za-z0-9_]*\) (.*/         noticed by \1/p' "$work/test.log"
    fi
done <"$work/mutants.tsv"

# Leave the copy built as it was.
build_tests "$all_tests" || true
echo "mutants: $total, killed: $killed, survived: $survived, did not build: $nobuild"
