# The programs whose main() answers --help and --version. The graphics edition's main() is
# still a placeholder that does not; until it does, its checks are left out with a note.
answering_programs() {
  local program
  for program in terno gterno hgcnote; do
    if grep -q handleCommandLine "$source_dir/programs/$program.cpp"; then
      echo "$program"
    else
      echo "note: $program does not answer --help and --version yet; its checks are left out" >&2
    fi
  done
}
