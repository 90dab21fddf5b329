// ExportCommands: File > Export Net and Export Trace. The net is written as
// veldorc export writes it (session/net_export.h), the trace, what the
// waveform recorded of its watched neurons, as veldorc --vcd and --trace
// write a run (session/vcd_writer.h, session/csv_trace.h).
#ifndef VELDOR_WORKBENCH_EXPORT_COMMANDS_H_
#define VELDOR_WORKBENCH_EXPORT_COMMANDS_H_

#include <QObject>
#include <QString>

class QWidget;

namespace veldor {

class Session;
class WaveformRecording;

class ExportCommands : public QObject {
  Q_OBJECT

 public:
  // Exports |session|'s net and |recording|; |window| is the parent of the
  // dialogs. All three outlive this.
  ExportCommands(const Session& session, const WaveformRecording& recording, QWidget* window);

  // Writes the compiled net to |file| as |format| ("json", "dot" or "mtx");
  // false, with |error| set, when it cannot.
  bool WriteNetFile(const QString& file, const QString& format, QString* error) const;
  // Writes what the waveform recorded of its watched neurons to |file| as
  // |format| ("vcd" or "csv"); false, with |error| set, when it cannot.
  bool WriteTraceFile(const QString& file, const QString& format, QString* error) const;

 public slots:
  // Asks for a file and writes the net in the format of the chosen filter.
  void exportNet();
  // Asks for a file and writes the trace in the format of the chosen filter.
  void exportTrace();

 private:
  const Session& session_;
  const WaveformRecording& recording_;
  QWidget* window_;
};

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_EXPORT_COMMANDS_H_
