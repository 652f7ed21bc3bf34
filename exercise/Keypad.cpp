#include "exercise/Keypad.h"

#include <string>

namespace exercise {
namespace {

bool ProblemShown(const DisplayFields& fields) { return !fields.Text(Field::L_pr1).empty(); }

}  // namespace

// The prompt keeps L_ver's colour: whatever the last check left there.
Said TypeDigit(DisplayFields& fields, std::string_view caption) {
    if (!ProblemShown(fields)) {
        fields.SetText(Field::L_ver, kOpenProblemPrompt);
        return Said::Verdict;
    }
    fields.SetText(Field::L_otv, fields.Text(Field::L_otv) + std::string(caption));
    fields.SetText(Field::L_ver, "");
    return Said::Answer;
}

Said TypeComma(DisplayFields& fields, std::string_view caption) {
    if (!ProblemShown(fields)) {
        fields.SetText(Field::L_ver, kOpenProblemPrompt);
        return Said::Verdict;
    }
    const std::string answer = fields.Text(Field::L_otv);
    // An answer cannot begin with a comma and has at most one; nothing changes, the verdict stays.
    if (answer.empty()) return Said::CommaFirst;
    if (answer.find(',') != std::string::npos) return Said::SecondComma;
    fields.SetText(Field::L_otv, answer + std::string(caption));
    fields.SetText(Field::L_ver, "");
    return Said::Answer;
}

// Works with or without a problem on screen.
Said DeleteLast(DisplayFields& fields) {
    std::string answer = fields.Text(Field::L_otv);
    if (answer.empty()) return Said::NothingToErase;
    // Remove a whole UTF-8 character, not just its last byte.
    std::size_t cut = answer.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(answer[cut]) & 0xC0) == 0x80) --cut;
    answer.erase(cut);
    fields.SetText(Field::L_otv, answer);
    fields.SetText(Field::L_ver, "");
    return Said::Answer;
}

}  // namespace exercise
