# bash completion for radview
_radview() {
  local cur prev long matches
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  long='--theta-count --horizontal --vertical --azimuth --table --list --output --scale
    --summary --json --cut --gain --window --terminal --help --version'
  # A long option shortened to a prefix that names only it stands for that option.
  if [[ $prev == --?* ]]; then
    matches=($(compgen -W "$long" -- "$prev"))
    [ ${#matches[@]} -eq 1 ] && prev=${matches[0]}
  fi
  case $prev in
    -o|--output)
      COMPREPLY=($(compgen -f -X '!*.@(png|svg|gif|PNG|SVG|GIF)' -- "$cur") $(compgen -d -- "$cur"))
      compopt -o filenames 2>/dev/null
      return ;;
    -c|--cut)
      COMPREPLY=($(compgen -W 'azimuth elevation azimuth= elevation=' -- "$cur"))
      return ;;
    -g|--gain)
      COMPREPLY=($(compgen -W 'total vertical horizontal' -- "$cur"))
      return ;;
    -t|--theta-count|-n|--table|-a|--azimuth|-s|--scale)
      return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$long" -- "$cur"))
    return
  fi
  COMPREPLY=($(compgen -f -- "$cur"))
  compopt -o filenames 2>/dev/null
}
complete -F _radview radview
