' CRDFF: why a Windows Card File of version 3.1 cannot be merged, and how to convert it to 3.0.
Begin Form CRDFF
   Caption     = "Tolvera Book"
   BorderStyle = 3
   ControlBox  = False
   Width       = 6300
   Height      = 2980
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
      Height      = 660
   End
   Begin Text3D Notice
      Index       = 1
      BackColor   = &H00C0C0C0&
      FontBold    = False
      AlignVer    = 0
      AlignHor    = 0
      Caption     = ""
      Left        = 150
      Top         = 870
      Width       = 6000
      Height      = 660
   End
   Begin CommandButton OK
      Caption     = "&Ok"
      Default     = True
      Cancel      = True
      Left        = 2587
      Top         = 1680
      Width       = 1125
      Height      = 345
   End
End
