' A script's title.set of a number and of a text against the loopback sink,
' beside a loop of the cheapest method of the same title (getZone, which
' returns a stored text: the script engine's and the dispatch's own cost).
' Prints, min and median over rounds, microseconds per call of each loop
' and the ratio of set to getZone (goal: under 1.5), at depth 0 (one packet
' per set) and inside begin/end levels of 100 calls. Vectors need script
' arrays, which VBScript cannot make: title_set.js measures them.
' Run through benchmarks/script_benchmark.sh [seconds per loop [rounds]].
Option Explicit

Dim seconds, rounds
seconds = 1
rounds = 5
If WScript.Arguments.Count > 0 Then seconds = CDbl(WScript.Arguments(0))
If WScript.Arguments.Count > 1 Then rounds = CLng(WScript.Arguments(1))

Dim manager, title
Set manager = CreateObject("QVVm6.TitleManager")
Set title = manager.createTitle("bench vbs")
' The node is made by the first use, not inside a measured loop.
title.set "a", "alpha", 0.5

' Microseconds per call of one kind, over at least the given seconds. Timer
' counts in steps of milliseconds or more, so a loop runs long.
Function timed(kind, batched)
  Dim start, elapsed, count, j, zone
  count = 0
  start = Timer
  Do
    If batched Then title.begin
    Select Case kind
      Case "getZone"
        For j = 1 To 100
          zone = title.getZone()
        Next
      Case "number"
        For j = 1 To 100
          title.set "a", "alpha", 0.75
        Next
      Case "text"
        For j = 1 To 100
          title.set "a", "text", "Breaking news"
        Next
    End Select
    If batched Then title.end
    count = count + 100
    elapsed = Timer - start
    If elapsed < 0 Then elapsed = elapsed + 86400
  Loop While elapsed < seconds
  timed = elapsed * 1000000 / count
End Function

Sub sortValues(values)
  Dim i, j, kept
  For i = 1 To UBound(values)
    kept = values(i)
    j = i - 1
    Do While j >= 0
      If values(j) <= kept Then Exit Do
      values(j + 1) = values(j)
      j = j - 1
    Loop
    values(j + 1) = kept
  Next
End Sub

' Declared without parentheses: ReDim of a "Dim x()" array crashes Wine's
' VBScript.
Dim kinds, k, r, b, samples, v, zoneMin, zoneMedian, line
kinds = Array("getZone", "number", "text")
' One row of rounds per kind, one after the other.
ReDim samples((UBound(kinds) + 1) * rounds - 1)
ReDim v(rounds - 1)
For b = 0 To 1
  For r = 0 To rounds - 1
    ' The kinds by turns, so that the noise of the machine falls on all.
    For k = 0 To UBound(kinds)
      samples(k * rounds + r) = timed(kinds(k), b = 1)
    Next
  Next
  If b = 0 Then
    WScript.Echo "VBScript, depth 0 (one packet per set), " & rounds & " rounds"
  Else
    WScript.Echo "VBScript, inside begin/end levels of 100 calls, " & rounds & " rounds"
  End If
  For k = 0 To UBound(kinds)
    For r = 0 To rounds - 1
      v(r) = samples(k * rounds + r)
    Next
    sortValues v
    If k = 0 Then
      zoneMin = v(0)
      zoneMedian = v(rounds \ 2)
    End If
    line = "  " & Left(kinds(k) & "          ", 8) & FormatNumber(v(0), 2) & " min " & _
           FormatNumber(v(rounds \ 2), 2) & " median us/call"
    If k > 0 Then
      line = line & ";  set/getZone " & FormatNumber(v(0) / zoneMin, 1) & " min " & _
             FormatNumber(v(rounds \ 2) / zoneMedian, 1) & " median (goal: under 1.5)"
    End If
    WScript.Echo line
  Next
Next
title.destroy
WScript.Echo "title_set.vbs ok"
