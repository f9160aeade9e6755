# The Debian package, made by `cpack -G DEB` in a build configured with the prefix /usr
# (scripts/package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ardevo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ardevo team")
set(CPACK_PACKAGE_CONTACT "Ardevo team <equipe@ardevo.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vocabulary and fact drill program")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Ardevo team <equipe@ardevo.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binaries; the program also needs data no binary links: the
# DejaVu faces the samples name and Qt's French texts for its own dialogs. Qt's xcb and
# offscreen platforms are in libqt6gui6, which the libraries bring.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, qt6-translations-l10n")
# A quiz may hold any script: fontconfig finds a face for each letter among Noto's (CJK
# included). ibus and dead keys work through the input contexts libqt6gui6 ships; fcitx 5
# needs its Qt 6 front end.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fcitx5-frontend-qt6")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack puts the summary first, indents every line and writes an empty line as " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Ardevo asks the questions of a quiz one after another: a word to translate,
a capital to name, a date to give. The learner types the answers, with the
accented letters a few keys away, passes cycles of questions to reach the
next level, and enters the quiz's ranking list. The program speaks French.

The package holds three sample quizzes with their sources and the tools
quiz authors use. ardevo-make builds a quiz from a TOML source and its
tab-separated items file, or straight from a word list: a spreadsheet's
CSV or TSV, a KVTML 2 vocabulary file or an Anki plain-text notes export.
ardevo-dump shows a quiz as text or JSON, writes its TOML source back,
exports it as CSV or KVTML, or prints its word list, an exam, its answer
key or flashcards into a PDF file.")

include(CPack)
