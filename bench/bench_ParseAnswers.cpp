// The whole-client bench's yardstick: simdjson's DOM parse of answer files as the client read
// them, the best of many rounds. Prints "parse-ms N" for all the files together.

#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    std::vector<simdjson::padded_string> answers;
    for (int i = 1; i < argc; ++i) {
        simdjson::padded_string answer;
        if (simdjson::padded_string::load(argv[i]).get(answer) != simdjson::SUCCESS) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        answers.push_back(std::move(answer));
    }
    simdjson::dom::parser parser;
    double best = 1e300;
    for (int round = 0; round < 30; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (const simdjson::padded_string &answer : answers) {
            simdjson::dom::element root;
            if (parser.parse(answer).get(root) != simdjson::SUCCESS) {
                std::fprintf(stderr, "an answer is not JSON\n");
                return 1;
            }
        }
        const std::chrono::duration<double, std::milli> took
            = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    std::printf("parse-ms %.3f\n", best);
    return 0;
}
