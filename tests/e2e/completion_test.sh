# The bash completion that the build makes from the option table: the options and their
# prefixes, the words an option takes, picture files for --output, nothing for a number, and
# exactly the long options that --help lists.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
not_under_runner "the bash completion belongs to the Linux build alone"

script="$BUILD_DIR/completions/radview.bash"
[ -f "$script" ] || {
  fail "no completion script at $script"
  e2e_finish
}
cd "$WORK" || exit 1
touch a.png b.svg c.GIF notes.txt
mkdir pictures

# What completing the last of the words offers, sorted, in a shell set up as bash-completion
# sets it up (extended patterns on).
completions() {
  bash -c 'shopt -s extglob
    source "$0" || exit 1
    COMP_WORDS=(radview "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _radview
    [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}" | sort' "$script" "$@" |
    tr '\n' ' '
}

while IFS='|' read -r words want; do
  read -ra argv <<<"$words"
  [ "${words: -1}" = " " ] && argv+=("")
  expect_equal "$(completions "${argv[@]}")" "$want" "radview $words<Tab>"
done <<'CASES'
--ga|--gain 
--s|--scale --sources --structure --structure-only --structure-size --summary 
--gain |co,cross horizontal total vertical 
--ga |co,cross horizontal total vertical 
-g v|vertical 
--rin|--rings 
--rings |arrl field linear sqrt 
--rings l|linear 
-c |azimuth azimuth= elevation elevation= 
--cut el|elevation elevation= 
-o |a.png b.svg c.GIF pictures 
--out |a.png b.svg c.GIF pictures 
-t |
--table |
--azimuth |
-s |
CASES

# Every long option of the help, and nothing else.
help=$("$RADVIEW" --help | grep -oE '^  (-[a-zA-Z], |    )--[a-z0-9-]+' | grep -oE -- '--[a-z0-9-]+' | sort |
  tr '\n' ' ')
expect_equal "$(completions --)" "$help" "radview --<Tab> offers the options of --help"

e2e_finish
