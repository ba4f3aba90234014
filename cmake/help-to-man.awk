# The manual page from the program's own --help (on stdin), so that its
# synopsis, options and keys are those the program lists: the page
# `template` with its lines @SYNOPSIS@, @OPTIONS@, @KEYS@ and @VIEWER_KEYS@
# filled in, and @VERSION@ the program's.
#   kururira --help | awk -v template=kururira.6.in -v version=V -f help-to-man.awk
function roff(text) {
  gsub(/\\/, "\\e", text)
  gsub(/-/, "\\-", text)
  # The player's own folder, whoever built the page.
  gsub(/[^ ]*\/\.local\/share\/kururira/, "~/.local/share/kururira", text)
  if (text ~ /^[.']/) text = "\\&" text
  return text
}
function flush() {
  if (name == "") return
  out[section] = out[section] ".TP\n.B " roff(name) "\n" roff(text) "\n"
  name = ""
  text = ""
}
/^(Usage|Or): / {
  sub(/^(Usage|Or): +[^ ]+ */, "")
  out["synopsis"] = out["synopsis"] ".B kururira\n" roff($0) "\n.br\n"
  next
}
/^Keys:/ { flush(); section = "keys"; next }
/^Keys while a replay plays:/ { flush(); section = "viewer"; next }
/^Data:/ { flush(); section = ""; next }
section == "" && /^  -/ { section = "options" }
section == "" { next }
/^                  [^ ]/ { text = text (text == "" ? "" : " ") substr($0, 19); next }
/^  [^ ]/ {
  flush()
  # A name and its text in their columns, or a long name on its own.
  if (length($0) > 18 && substr($0, 18, 1) == " " && substr($0, 19, 1) != " ") {
    name = substr($0, 3, 16)
    sub(/ +$/, "", name)
    text = substr($0, 19)
  } else {
    name = substr($0, 3)
  }
  next
}
{ flush() }
END {
  flush()
  if (out["synopsis"] == "" || out["options"] == "" || out["keys"] == "" || out["viewer"] == "") {
    print "help-to-man.awk: no synopsis, options, keys or viewer's keys in the help" > "/dev/stderr"
    exit 1
  }
  while ((getline line < template) > 0) {
    if (line == "@SYNOPSIS@") printf "%s", out["synopsis"]
    else if (line == "@OPTIONS@") printf "%s", out["options"]
    else if (line == "@KEYS@") printf "%s", out["keys"]
    else if (line == "@VIEWER_KEYS@") printf "%s", out["viewer"]
    else {
      gsub(/@VERSION@/, version, line)
      print line
    }
  }
}
