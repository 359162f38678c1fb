# Sourced by the scripts that compare a report with a golden one.

# golden_report GOLDEN LINE_END REF1 REF2 REF3: the report a golden file
# stands for, each line ending in LINE_END ('\n', or '\r\n' as the Windows
# program writes it), with the reference lines in place of @REF1@ to @REF3@.
golden_report() {
  local golden=$1 ending=$2 line
  local references=("$3" "$4" "$5")
  while IFS= read -r line; do
    case "$line" in
    " @REF1@") line=" ${references[0]}" ;;
    " @REF2@") line=" ${references[1]}" ;;
    " @REF3@") line=" ${references[2]}" ;;
    esac
    printf "%s$ending" "$line"
  done <"$golden"
}
