/*
 * Reports start-up messages either on standard error, line by line with the program's prefix, or
 * in a message box when a QApplication runs.
 */
#include "shell/app/user_message.h"

#include <QApplication>
#include <QString>
#include <iostream>

#include "res/string_table.h"
#include "shell/framework/message_box.h"

namespace tavik {

void PrintError(std::string_view text) {
  // One line each, so every line says whose it is.
  std::size_t pos = 0;
  // The test is <= so that empty text still prints one prefixed line, and "a\n" prints "a" and
  // then an empty line.
  while (pos <= text.size()) {
    auto end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::cerr << "tavikview: " << text.substr(pos, end - pos) << "\n";
    pos = end + 1;
  }
  std::cerr << std::flush;
}

void TellUser(std::string_view text) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    afx::AfxMessageBox(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  } else {
    PrintError(text);
  }
}

void TellUserString(unsigned id) {
  if (const auto text = LoadResString(id)) TellUser(*text);
}

}  // namespace tavik
