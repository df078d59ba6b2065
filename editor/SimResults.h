#pragma once
// The results box of the final wait: made, filled and hidden when the final
// wait begins, shown and hidden by the view commands of the palette and the
// menu, printed through the editor's table printer, and let go on return.

#include <functional>
#include <memory>

namespace kelvor {

class Editor;
class ResultsBoxObj;
class TextTable;

class SimResults {
public:
    explicit SimResults(Editor& editor);
    ~SimResults();
    SimResults(const SimResults&) = delete;
    SimResults& operator=(const SimResults&) = delete;

    // The box "ResultsBox" over the main window, filled from `table` (with
    // `pools` pools bound for the runs) and hidden; `closed` is called after
    // the user closed it with its close box (it is hidden then, not gone).
    void Make(std::shared_ptr<TextTable> table, int pools, std::function<void()> closed);
    // The box goes.
    void Release();

    ResultsBoxObj* Box() const { return box_; }
    bool Shown() const;
    void Show(bool shown);
    // The results and sparing tables on one printout "RESULTS".
    void Print() const;

private:
    Editor& editor_;
    std::shared_ptr<TextTable> table_;
    ResultsBoxObj* box_ = nullptr;
};

} // namespace kelvor
