#pragma once
// File permissions do not bind the superuser, as whom the tests run in the
// continuous integration: a test about a file this user may not write runs
// its body again, in a child process of the same test program, as an
// ordinary user (uid and gid 65534, no other groups, a HOME of its own).
//
//     TEST_F(Suite, Name)
//     {
//         if (RodouComoUsuarioComum())
//             return;
//         ... the test, as an ordinary user ...
//     }

// Answers false when this process is already an ordinary user: the test
// goes on here. As the superuser, runs the current test in the child and
// answers true; the child's failures are this test's (with its output). A
// test program that the ordinary user cannot run here (a folder of the
// build it may not enter) skips the test, saying why.
bool RodouComoUsuarioComum();
