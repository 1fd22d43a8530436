#include "shell/app/user_message.h"

#include <QApplication>
#include <QString>
#include <iostream>

#include "res/string_table.h"
#include "shell/framework/message_box.h"

namespace tavik {

void PrintError(std::string_view text) {
  std::cerr << "tavikview: " << text << std::endl;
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
