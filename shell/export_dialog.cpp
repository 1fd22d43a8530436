/*
 * Runs the Export and Save a Copy dialogs and turns the user's answer into a target path, format
 * and page span. Export uses Qt's non-native save dialog with a pages group box appended below its
 * file list. The kFilters table ties each filter string to a format and a suffix and is matched by
 * exact string comparison, both while the dialog runs and after it closes. Paths move between
 * std::string in the local file encoding and QString through QFile's encodeName and decodeName.
 */
#include "shell/export_dialog.h"

#include <QButtonGroup>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace tavik {
namespace {

struct FormatFilter {
  ExportFormat format;
  const char* filter;
  const char* suffix;
};

// The filter text is compared literally with what the dialog reports, so editing a string here
// changes matching in both places.
constexpr FormatFilter kFilters[] = {
    {ExportFormat::Pdf, "PDF (*.pdf)", "pdf"},
    {ExportFormat::Tiff, "TIFF, pages as stored (*.tif *.tiff)", "tif"},
    {ExportFormat::Png, "PNG, the page shown (*.png)", "png"},
};

QString Decoded(const std::string& path) {
  return QFile::decodeName(path.c_str());
}
std::string Encoded(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

// The pages part of the dialog.
struct PagesBox {
  QGroupBox* box = nullptr;
  QRadioButton* current = nullptr;
  QRadioButton* all = nullptr;
  QRadioButton* range = nullptr;
  QSpinBox* from = nullptr;
  QSpinBox* to = nullptr;

  PagesBox(QWidget* parent, const ExportOffer& offer) {
    box = new QGroupBox(QStringLiteral("Pages"), parent);
    current = new QRadioButton(QStringLiteral("&Current page (%1)").arg(offer.page + 1), box);
    all = new QRadioButton(QStringLiteral("&All pages (%1)").arg(offer.pageCount), box);
    range = new QRadioButton(QStringLiteral("&Pages"), box);
    from = new QSpinBox(box);
    to = new QSpinBox(box);
    // Both boxes count from 1 as the user sees pages; shown page 1 of 5 (page=1) starts the range
    // at 2 to 5.
    for (QSpinBox* spin : {from, to}) spin->setRange(1, static_cast<int>(offer.pageCount));
    from->setValue(static_cast<int>(offer.page) + 1);
    to->setValue(static_cast<int>(offer.pageCount));
    auto* row = new QHBoxLayout(box);
    row->addWidget(current);
    row->addWidget(all);
    row->addWidget(range);
    row->addWidget(from);
    row->addWidget(new QLabel(QStringLiteral("to"), box));
    row->addWidget(to);
    row->addStretch();
    all->setChecked(true);
  }

  PageSpan Chosen(const ExportOffer& offer) const {
    if (current->isChecked()) return {offer.page, offer.page};
    if (range->isChecked()) {
      // value() is at least 1, so subtracting 1 cannot go below zero; reversed bounds are swapped,
      // so from 5 to 2 gives span {1, 4}.
      const auto a = static_cast<std::uint32_t>(from->value() - 1);
      const auto b = static_cast<std::uint32_t>(to->value() - 1);
      return {std::min(a, b), std::max(a, b)};
    }
    return {0, offer.pageCount - 1};
  }
};

}  // namespace

std::optional<ExportChoice> ChooseExport(QWidget* parent, const ExportOffer& offer) {
  QFileDialog dialog(parent, QStringLiteral("Export"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Qt's own dialog, which takes the pages box below its file list.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  QStringList filters;
  for (const FormatFilter& f : kFilters) filters << QString::fromLatin1(f.filter);
  dialog.setNameFilters(filters);
  const QFileInfo source(Decoded(offer.path));
  dialog.setDirectory(source.absolutePath());
  // Suggests the source's base name with ".pdf" in the source's folder, matching the default
  // suffix.
  dialog.selectFile(source.completeBaseName() + QStringLiteral(".pdf"));
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  PagesBox pages(&dialog, offer);
  // The box takes a new row spanning every column (-1); if the dialog's layout is not a grid, the
  // box is not shown and Chosen keeps its initial answer, all pages.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    grid->addWidget(pages.box, grid->rowCount(), 0, 1, -1);
  }
  // The format follows the filter: its suffix is added to a bare name, and a
  // PNG is one page, the one shown.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
    for (const FormatFilter& f : kFilters) {
      if (filter != QString::fromLatin1(f.filter)) continue;
      dialog.setDefaultSuffix(QString::fromLatin1(f.suffix));
      pages.box->setEnabled(f.format != ExportFormat::Png);
    }
  });
  // A cancelled dialog, or one accepted with no file, gives nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  ExportChoice choice;
  choice.target = Encoded(dialog.selectedFiles().first());
  // The name decides; a name with no suffix of ours takes the filter's.
  const auto named = ExportFormatOf(choice.target);
  // PDF stands when the selected filter matches no entry of the table.
  choice.format = ExportFormat::Pdf;
  for (const FormatFilter& f : kFilters) {
    if (dialog.selectedNameFilter() == QString::fromLatin1(f.filter)) choice.format = f.format;
  }
  if (named) {
    choice.format = *named;
  } else {
    // A name the format cannot be told from gets the filter's suffix appended, ".tif" under the
    // TIFF filter.
    for (const FormatFilter& f : kFilters) {
      if (f.format == choice.format) choice.target += std::string(".") + f.suffix;
    }
  }
  // PNG always writes only the shown page, even when the name rather than the filter chose PNG and
  // the pages box stayed enabled.
  choice.pages =
      choice.format == ExportFormat::Png ? PageSpan{offer.page, offer.page} : pages.Chosen(offer);
  return choice;
}

std::string ChooseCopyName(QWidget* parent, const std::string& path) {
  const QFileInfo source(Decoded(path));
  const QString suffix = source.suffix();
  // For "scan.tif" this gives "TIF (*.tif);;All files (*)".
  const QString filter =
      suffix.isEmpty() ? QStringLiteral("All files (*)")
                       : QStringLiteral("%1 (*.%2);;All files (*)").arg(suffix.toUpper(), suffix);
  // completeBaseName keeps everything but the last suffix: /docs/a.b.tif suggests "/docs/a.b
  // copy.tif".
  const QString suggested = source.absolutePath() + QLatin1Char('/') + source.completeBaseName() +
                            QStringLiteral(" copy") +
                            (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
  const QString chosen =
      QFileDialog::getSaveFileName(parent, QStringLiteral("Save a Copy"), suggested, filter);
  return chosen.isEmpty() ? std::string() : Encoded(chosen);
}

}  // namespace tavik
