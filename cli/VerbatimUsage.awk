# Run on help2man's page of kelvora-skin: the example commands, each a command line of its
# own, come as one indented paragraph that man would fill into one run of text; here they
# become a verbatim block (.nf ... .fi), one command a line. The page holds tables: its first
# line tells man to run tbl.
NR == 1 { print "'\\\" t" }
/^\.IP$/ { indented = 1; print; next }
indented && /^kelvora\\-skin / {
    if (!verbatim) { print ".nf"; verbatim = 1 }
    print
    next
}
verbatim { print ".fi"; verbatim = 0 }
{ indented = 0; print }
END { if (verbatim) print ".fi" }
