// Start-up and shut-down of TavikView.
//
// InitInstance, in this order: the image layer; the settings' organisation and
// application names; the single-document template with its server information;
// the object server connected to it under the fixed class id; the command line;
// the desktop registration (document type, then the object server's keys); the
// object server's factory when embedding or automation was asked for; the shell
// command; and the main window shown and accepting dropped files.
// ExitInstance ends the object server and then the image layer, after every
// document and view (and with them every image) is gone.
#include "shell/app/tavik_view_app.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "platform/codecs/codec_list.h"
#include "platform/qt_codec/qt_image_codec.h"
#include "platform/tiff/image_library.h"
#include "res/resource_ids.h"
#include "res/string_table.h"
#include "res/version_info.h"
#include "shell/app/display.h"
#include "shell/app/first_paint_exit.h"
#include "shell/app/tavik_view_template.h"
#include "shell/app/user_message.h"
#include "shell/desktop/registration.h"
#include "shell/framework/doc_template.h"
#include "shell/framework/frame_wnd.h"
#include "shell/print/print_loader.h"
#include "shell/tavik_view_doc.h"
#include "shell/user_settings.h"

namespace tavik {
namespace {

std::string ResString(unsigned id) {
  const auto text = LoadResString(id);
  return text ? std::string(*text) : std::string();
}

// The document icon at every installed size, from the resources.
std::vector<IconImage> DocumentIcons() {
  std::vector<IconImage> icons;
  for (const int size : kDocumentIconSizes) {
    QFile file(QStringLiteral(":/tavik/icons/document-%1.png").arg(size));
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QByteArray bytes = file.readAll();
    icons.push_back({size, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))});
  }
  return icons;
}

}  // namespace

bool CTavikViewApp::HasGui() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

bool CTavikViewApp::InitInstance() {
  // Qt's widgets need no separate initialisation of common controls.
  afx::CWinApp::InitInstance();

  // The image layer before any document exists.
  ImageLibraryStartup();
  m_bImageLibraryStarted = true;

  // There is no object system to start on Linux: the object server's factory
  // table is part of this process. Nor are there taskbar tabs to switch off.

  // The settings key (shell/user_settings.h): only the thumbnails pane's
  // visibility is kept there; there is no recent-file list.
  QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganisation));
  QCoreApplication::setApplicationName(QString::fromStdString(ResString(AFX_IDS_APP_TITLE)));
  // The desktop matches windows to the installed entry by this name: the app id
  // on Wayland, the instance part of WM_CLASS on X11 (unless the user set one).
  const QString desktopName =
      QString::fromUtf8(kDesktopFileName.data(), static_cast<qsizetype>(kDesktopFileName.size()));
  QGuiApplication::setDesktopFileName(desktopName);
  if (qEnvironmentVariableIsEmpty("RESOURCE_NAME")) qputenv("RESOURCE_NAME", desktopName.toUtf8());

  // The single-document template of string 128, with its server information.
  auto doc_template = NewTavikViewTemplate();
  afx::CSingleDocTemplate* const templ = doc_template.get();
  AddDocTemplate(std::move(doc_template));
  // Multiple instances: every request of a client would start a new process.
  m_server.ConnectTemplate(kTavikViewClassId, templ, true);

  const std::vector<std::string>& args = arguments();
  const CCommandLineInfo info =
      ParseCommandLine(args.size() > 1 ? std::vector<std::string>(args.begin() + 1, args.end())
                                       : std::vector<std::string>{});
  if (HandlePrintOnlyCommand(info)) return false;

  // No dynamic-data-exchange service exists here; the registration passes the
  // file on the command line instead.

  // The document type, written at every start so that it follows the program
  // when it moves; as on every start, also before an unregistration removes it.
  std::optional<DesktopRegistration> registration;
  std::string registration_error;
  if (const auto homes = XdgHomes::FromEnvironment()) {
    registration.emplace(*homes, DocTemplateStrings::Parse(ResString(IDR_MAINFRAME)), kOrganisation,
                         ResString(AFX_IDS_APP_TITLE), std::string(kDesktopFileName) + ".desktop");
  } else {
    registration_error = "no home folder is known (HOME is unset)";
  }
  const auto executable = RunningExecutablePath();
  if (registration && !executable) registration_error = "the program's own path is unknown";
  bool registered =
      registration && executable &&
      registration->RegisterShellFileTypes(*executable, DocumentIcons(), &registration_error);

  if (info.run_embedded || info.run_automated) {
    // A server: the factory waits for requests, each of which fails because the
    // document refuses to start empty. With no client to wait for, the run ends.
    m_server.RegisterAll();
    return true;
  }

  bool unregistered = false;
  std::string unregister_error = registration ? std::string() : registration_error;
  if (info.shell_command == ShellCommand::kAppUnregister) {
    // The document type goes; the object server's registration is not written.
    unregistered = registration && registration->UnregisterShellFileTypes(&unregister_error);
    if (registration) {
      m_server.UpdateRegistry(*registration, OAT_DOC_OBJECT_SERVER, false, nullptr);
    }
  } else {
    // The object server's keys live in the desktop entry: written whenever the
    // entry is there, whatever else of the registration failed.
    std::error_code ec;
    if (registration && std::filesystem::exists(registration->DesktopEntryPath(), ec)) {
      registered = m_server.UpdateRegistry(*registration, OAT_DOC_OBJECT_SERVER, true,
                                           &registration_error) &&
                   registered;
    } else {
      registered = false;
    }
    if (!registered) {
      // Say what could not be written and where, and go on with the start.
      TellUser(ResString(AFX_IDP_FAILED_TO_AUTO_REGISTER) + "\n" + registration_error);
      if (HasGui()) PrintError(registration_error);
      if (info.shell_command == ShellCommand::kAppRegister) m_nExitCode = kExitFailure;
    }
  }

  if (!ProcessShellCommand(info, registration ? &*registration : nullptr, unregistered,
                           unregister_error)) {
    return false;
  }

  if (m_pMainWnd == nullptr) return true;  // /dde: nothing to show
  // Armed before the window can be exposed, so no paint of the page is missed.
  if (QuitAfterFirstPaintRequested()) ExitAfterFirstPaint(m_pMainWnd);
  // Shown already by the template; the first paint comes with the display's
  // expose, from the canvas the fit drew, so nothing is painted here.
  m_pMainWnd->show();
  m_pMainWnd->DragAcceptFiles(true);
  return true;
}

bool CTavikViewApp::HandlePrintOnlyCommand(const CCommandLineInfo& info) {
  switch (info.shell_command) {
    case ShellCommand::kHelp:
      std::cout << UsageText("tavikview") << std::flush;
      return true;
    case ShellCommand::kVersion:
      std::cout << VersionText() << std::endl;
      return true;
    case ShellCommand::kUsageError:
      PrintError(info.error);
      std::cerr << "Try 'tavikview --help' for more information." << std::endl;
      m_nExitCode = kExitUsage;
      return true;
    default:
      return false;
  }
}

bool CTavikViewApp::ProcessShellCommand(const CCommandLineInfo& info,
                                        DesktopRegistration* registration, bool unregistered,
                                        const std::string& unregister_error) {
  switch (info.shell_command) {
    case ShellCommand::kFileNew:
      // The document refuses to start empty, so a start without a file ends here,
      // silently. Without a GUI the frame cannot be made, so the document is
      // asked on its own; the answer is the same.
      if (HasGui() ? OnFileNew() : CTavikViewDoc().OnNewDocument()) return true;
      m_nExitCode = kExitFailure;
      return false;

    case ShellCommand::kFileOpen: {
      if (!HasGui()) {
        PrintError(NoDisplayMessage([](const char* name) { return std::getenv(name); }));
        m_nExitCode = kExitFailure;
        return false;
      }
      if (GetDocTemplate()->OpenDocumentFile(info.file_name.c_str(), true) != nullptr) return true;
      m_nExitCode = kExitFailure;
      return false;
    }

    case ShellCommand::kFilePrint:
    case ShellCommand::kFilePrintTo: {
      // Every page straight from the file to the printer, with no window and no
      // dialog; the run then ends, saying whether CUPS took the job.
      std::string unavailable;
      const PrintFunctions* print = LoadPrintModule(&unavailable);
      if (print == nullptr) {
        PrintError(unavailable);
        m_nExitCode = kExitFailure;
        return false;
      }
      const DirectPrintOutcome printed = print->fileDirect(
          info.file_name,
          info.shell_command == ShellCommand::kFilePrintTo ? info.printer_name : std::string(),
          CodecListOpener(ImageCodecs(&OpenQtImageCodec)));
      for (const std::string& problem : printed.problems) PrintError(problem);
      if (!printed.accepted) {
        PrintError(printed.error);
        m_nExitCode = kExitFailure;
      }
      return false;
    }

    case ShellCommand::kFileDde:
    case ShellCommand::kFileDdeNoShow:
      // No dynamic-data-exchange requests can arrive here: end at once.
      return true;

    case ShellCommand::kAppRegister:
      return false;  // written above; the exit status says whether it worked

    case ShellCommand::kAppUnregister: {
      // The document type's files are gone; now the object server's keys and the
      // settings, then the result, unless a client started this process.
      std::string error = unregister_error;
      const bool removed =
          registration != nullptr && registration->Unregister(&error) && unregistered;
      if (!removed) m_nExitCode = kExitFailure;
      if (!info.run_embedded) {
        TellUserString(removed ? AFX_IDP_UNREG_DONE : AFX_IDP_UNREG_FAILURE);
      }
      if (!removed && !error.empty()) PrintError(error);
      return false;
    }

    case ShellCommand::kHelp:
    case ShellCommand::kVersion:
    case ShellCommand::kUsageError:
      return false;  // handled before the registration
  }
  return false;
}

int CTavikViewApp::ExitInstance() {
  // Every document and view is closed by now (the framework closes them before
  // calling this), so no image is left when the image layer shuts down.
  m_server.Revoke();
  if (m_bImageLibraryStarted) {
    ImageLibraryShutdown();
    m_bImageLibraryStarted = false;
  }
  const int base = afx::CWinApp::ExitInstance();
  return m_nExitCode != 0 ? m_nExitCode : base;
}

}  // namespace tavik
