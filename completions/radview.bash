# bash completion for radview
_radview() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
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
    COMPREPLY=($(compgen -W '--theta-count --horizontal --vertical --azimuth --table --list
      --output --scale --summary --json --cut --gain --window --terminal --help --version' \
      -- "$cur"))
    return
  fi
  COMPREPLY=($(compgen -f -- "$cur"))
  compopt -o filenames 2>/dev/null
}
complete -F _radview radview
