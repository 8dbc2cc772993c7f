#!/usr/bin/env python3
"""Makes the Windows program's string tables from the compiled catalogue.

Usage: windows-string-tables.py RC INC TEMPLATE_MO LANGUAGE=MO...

TEMPLATE_MO is the template compiled with every text as its own translation: its texts, sorted,
are the English texts the program looks up, and a text's place in that order (from 1) is its
string's number. RC gets one string table per language, INC the sorted English texts.
"""
import gettext
import sys

# Each language's resource language: (primary, sub). A sublanguage of 0 serves every country of
# the language; Brazilian Portuguese and Simplified Chinese name theirs.
LANGUAGES = {
    "de": (0x07, 0x00), "es": (0x0A, 0x00), "fr": (0x0C, 0x00), "it": (0x10, 0x00),
    "ja": (0x11, 0x00), "pl": (0x15, 0x00), "pt_BR": (0x16, 0x01), "ru": (0x19, 0x00),
    "zh_CN": (0x04, 0x02),
}


def catalogue(mo_file):
    with open(mo_file, "rb") as stream:
        # The standard library reads .mo files; its table of texts is the one thing needed here.
        return gettext.GNUTranslations(stream)._catalog


def rc_text(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '""').replace("\n", "\\n") + '"'


def c_text(text):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
    return '"' + escaped + '"'


def main(rc_file, inc_file, template_mo, *languages):
    english = sorted(text for text in catalogue(template_mo) if text)
    with open(inc_file, "w", encoding="utf-8") as inc:
        inc.write("// Made by po/windows-string-tables.py: the catalogue's English texts, sorted;\n")
        inc.write("// a text's string number is its place here, from 1.\n")
        inc.write("constexpr std::string_view kCatalogueTexts[] = {\n")
        inc.writelines(f"    {c_text(text)},\n" for text in english)
        inc.write("};\n")
    with open(rc_file, "w", encoding="utf-8") as rc:
        rc.write("// Made by po/windows-string-tables.py from the catalogue.\n")
        rc.write("#pragma code_page(65001)\n")
        for argument in languages:
            language, mo_file = argument.split("=", 1)
            if language not in LANGUAGES:
                sys.exit(f"{language}: add its Windows language to po/windows-string-tables.py")
            primary, sub = LANGUAGES[language]
            translations = catalogue(mo_file)
            rc.write(f"\nLANGUAGE 0x{primary:02X}, 0x{sub:02X}\nSTRINGTABLE\nBEGIN\n")
            for number, text in enumerate(english, start=1):
                if translations.get(text):
                    rc.write(f"    {number} {rc_text(translations[text])}\n")
            rc.write("END\n")


if __name__ == "__main__":
    main(*sys.argv[1:])
