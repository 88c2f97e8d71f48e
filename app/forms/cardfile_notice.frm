' CRDNOTICE: what a Windows Card File import does with the cards, shown before the file is chosen.
Begin Form CRDNOTICE
   Caption     = "Tolvera Book"
   BorderStyle = 3
   ControlBox  = False
   Width       = 6300
   Height      = 3300
   Begin Text3D Notice
      Index       = 0
      BackColor   = &H00C0C0C0&
      FontBold    = False
      AlignVer    = 0
      AlignHor    = 0
      Caption     = ""
      Left        = 150
      Top         = 150
      Width       = 6000
      Height      = 690
   End
   Begin Text3D Notice
      Index       = 1
      BackColor   = &H00C0C0C0&
      FontBold    = False
      AlignVer    = 0
      AlignHor    = 0
      Caption     = ""
      Left        = 150
      Top         = 930
      Width       = 6000
      Height      = 690
   End
   Begin Text3D Notice
      Index       = 2
      BackColor   = &H00C0C0C0&
      FontBold    = False
      AlignVer    = 0
      AlignHor    = 0
      Caption     = ""
      Left        = 150
      Top         = 1710
      Width       = 6000
      Height      = 480
   End
   Begin CommandButton OK
      Caption     = "&OK"
      Default     = True
      Cancel      = True
      Left        = 2587
      Top         = 2340
      Width       = 1125
      Height      = 345
   End
End
