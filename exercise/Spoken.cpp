#include "exercise/Spoken.h"

#include <algorithm>
#include <string_view>

namespace exercise {

std::string SpokenProblem(const DisplayFields& fields) {
    if (fields.Text(Field::L_pr1).empty()) return {};
    std::string spoken;
    for (const Field field : {Field::L_pr1, Field::Lbl_z, Field::L_pr2, Field::L_otv}) {
        const std::string text = fields.Text(field);
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find(' ', at), text.size());
            std::string_view word = std::string_view(text).substr(at, end - at);
            at = end + 1;
            if (word.empty()) continue;
            if (word == ".") word = "умножить на";
            if (word == "=") word = "равно";
            if (!spoken.empty()) spoken += ' ';
            spoken += word;
        }
    }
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
        case Said::Nothing:
            break;
    }
    return {};
}

std::string SpokenAnswer(const DisplayFields& fields) {
    const std::string answer = fields.Text(Field::L_otv);
    return answer.empty() ? std::string("ответ стёрт") : answer;
}

}  // namespace exercise
