/*
 * Turns the display fields into the words a screen reader is given. SpokenText picks the wording
 * for a Said value: the problem and the answer are rebuilt from the fields, the verdict is L_ver
 * as it stands, and the refusals are fixed phrases. The problem and the answer share
 * AnswerInWords, and AddWord joins the pieces with single spaces.
 */
#include "exercise/Spoken.h"

#include <algorithm>
#include <string_view>

namespace exercise {
namespace {

void AddWord(std::string& spoken, std::string_view word) {
    // An empty word adds no space, so two spaces in a row in a field leave no gap in the speech.
    if (word.empty()) return;
    if (!spoken.empty()) spoken += ' ';
    spoken += word;
}

std::string AnswerInWords(std::string_view typed) {
    // Without a comma find gives npos, which min turns into the length, so all of the text is the
    // whole part.
    const std::size_t comma = std::min(typed.find(','), typed.size());
    std::string_view whole = typed.substr(0, comma);
    std::string spoken;
    // A synthesizer may take leading zeros as part of the number and say its value alone.
    while (whole.size() > 1 && whole.front() == '0') {
        AddWord(spoken, "0");
        whole.remove_prefix(1);
    }
    AddWord(spoken, whole);
    if (comma == typed.size()) return spoken;
    AddWord(spoken, "запятая");
    for (const char digit : typed.substr(comma + 1)) AddWord(spoken, std::string_view(&digit, 1));
    return spoken;
}

}  // namespace

std::string SpokenProblem(const DisplayFields& fields) {
    if (fields.Text(Field::L_pr1).empty()) return {};
    std::string spoken;
    for (const Field field : {Field::L_pr1, Field::Lbl_z, Field::L_pr2}) {
        const std::string text = fields.Text(field);
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find(' ', at), text.size());
            std::string_view word = std::string_view(text).substr(at, end - at);
            // After the last word this goes past the length and ends the loop.
            at = end + 1;
            if (word == ".") word = "умножить на";
            if (word == "=") word = "равно";
            AddWord(spoken, word);
        }
    }
    // Not SpokenAnswer: an empty answer adds nothing here, where that would add "ответ стёрт".
    AddWord(spoken, AnswerInWords(fields.Text(Field::L_otv)));
    return spoken;
}

std::string SpokenText(const DisplayFields& fields, Said said) {
    switch (said) {
        case Said::Problem:
            return SpokenProblem(fields);
        case Said::Answer:
            return SpokenAnswer(fields);
        case Said::Verdict:
            return fields.Text(Field::L_ver);
        case Said::CommaFirst:
            return "сначала цифра";
        case Said::SecondComma:
            return "запятая уже есть";
        case Said::NothingToErase:
            return "ответ пуст";
    }
    return {};
}

std::string SpokenAnswer(const DisplayFields& fields) {
    const std::string answer = fields.Text(Field::L_otv);
    return answer.empty() ? std::string("ответ стёрт") : AnswerInWords(answer);
}

}  // namespace exercise
