#include "workbench/export_commands.h"

#include <QDateTime>
#include <QFileDialog>
#include <QMessageBox>
#include <QSaveFile>
#include <QWidget>

#include <sstream>
#include <string>
#include <vector>

#include "session/csv_trace.h"
#include "session/net_export.h"
#include "session/session.h"
#include "session/vcd_writer.h"
#include "workbench/waveform_panel.h"

namespace veldor {

namespace {

// Written beside the name and renamed onto it: a failed write leaves an
// old file as it was.
bool WriteBytes(const QString& file, const std::string& bytes, QString* error) {
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly) ||
      out.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size()) ||
      !out.commit()) {
    *error = out.errorString();
    return false;
  }
  return true;
}

// The recording's values at |position|, one per trace, as the writers take
// them.
std::vector<extended> ValuesAt(const WaveformRecording& recording, std::size_t position) {
  std::vector<extended> values;
  for (const WaveformRecording::Trace& trace : recording.traces()) {
    values.push_back(static_cast<extended>(recording.ValueAt(trace, position)));
  }
  return values;
}

void WriteVcd(const WaveformRecording& recording, const std::vector<std::string>& names,
              std::ostream& out) {
  const std::string date = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
  VcdWriter vcd(out, date, "net", names, ValuesAt(recording, 0));
  for (std::size_t p = 1; p < recording.size(); ++p) {
    vcd.Iteration(recording.CounterAt(p), ValuesAt(recording, p));
  }
  vcd.End(recording.CounterAt(recording.size() - 1));
}

void WriteCsv(const WaveformRecording& recording, const std::vector<std::string>& names,
              std::ostream& out) {
  CsvTraceWriter csv(out, names);
  for (std::size_t p = 0; p < recording.size(); ++p) {
    csv.Iteration(recording.CounterAt(p), ValuesAt(recording, p));
  }
}

}  // namespace

ExportCommands::ExportCommands(const Session& session, const WaveformRecording& recording,
                               QWidget* window)
    : QObject(window), session_(session), recording_(recording), window_(window) {}

bool ExportCommands::WriteNetFile(const QString& file, const QString& format,
                                  QString* error) const {
  std::ostringstream text;
  WriteNet(session_.net(), ExportFormatNamed(format.toStdString()).value_or(ExportFormat::kMtx),
           text);
  return WriteBytes(file, text.str(), error);
}

// The trace is the waveform's recording: the watched neurons over the
// iterations it keeps, values as doubles.
bool ExportCommands::WriteTraceFile(const QString& file, const QString& format,
                                    QString* error) const {
  if (recording_.size() == 0 || recording_.traces().empty()) {
    *error = tr("nothing recorded: watch neurons in the waveform and run");
    return false;
  }
  std::vector<std::string> names;
  for (const WaveformRecording::Trace& trace : recording_.traces()) names.push_back(trace.name);
  std::ostringstream text;
  if (format == "vcd") {
    WriteVcd(recording_, names, text);
  } else {
    WriteCsv(recording_, names, text);
  }
  return WriteBytes(file, text.str(), error);
}

void ExportCommands::exportTrace() {
  const QString vcd = tr("Value Change Dump (*.vcd)"), csv = tr("CSV (*.csv)");
  QString filter = vcd;
  const QString file = QFileDialog::getSaveFileName(window_, tr("Export Trace"), QString(),
                                                    vcd + ";;" + csv, &filter);
  if (file.isEmpty()) return;
  QString error;
  if (!WriteTraceFile(file, filter == csv ? "csv" : "vcd", &error)) {
    QMessageBox::warning(window_, window_->windowTitle(),
                         tr("Cannot write %1: %2").arg(file, error));
  }
}

void ExportCommands::exportNet() {
  if (!session_.compiled()) {
    QMessageBox::information(window_, window_->windowTitle(), tr("Compile it first"));
    return;
  }
  const QString json = tr("JSON (*.json)"), dot = tr("Graphviz DOT (*.dot)"),
                mtx = tr("Matrix Market (*.mtx)");
  QString filter = json;
  const QString file = QFileDialog::getSaveFileName(window_, tr("Export Net"), QString(),
                                                    json + ";;" + dot + ";;" + mtx, &filter);
  if (file.isEmpty()) return;
  const QString format = filter == dot ? "dot" : filter == mtx ? "mtx" : "json";
  QString error;
  if (!WriteNetFile(file, format, &error)) {
    QMessageBox::warning(window_, window_->windowTitle(),
                         tr("Cannot write %1: %2").arg(file, error));
  }
}

}  // namespace veldor
