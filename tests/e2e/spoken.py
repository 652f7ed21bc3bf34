"""The trainer's answer as a screen reader is given it, for the Python end-to-end checks."""


def answer_in_words(typed):
    """Every typed character to be heard: the comma as a word, each digit after it alone, each
    leading zero alone ("040,70" is "0 40 запятая 7 0"); the whole part else as one number."""
    whole, comma, fraction = typed.partition(",")
    words = []
    while len(whole) > 1 and whole.startswith("0"):
        words.append("0")
        whole = whole[1:]
    words += [whole] if whole else []
    if comma:
        words += ["запятая", *fraction]
    return " ".join(words)
